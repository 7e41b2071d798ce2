#include "files/localclock.h"

#include <cstdlib>
#include <ctime>

namespace {

// Floor division: instants before the epoch belong to the minute that began before them.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : (a - b + 1) / b;
}

char *digits(char *out, long value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

LocalClock::Split LocalClock::lookUp(qint64 msecs)
{
    const qint64 seconds = floorDiv(msecs, 1000);
    const qint64 minuteOfEpoch = floorDiv(seconds, 60);
    if (minuteOfEpoch != cachedMinute) {
        const std::time_t t = std::time_t(minuteOfEpoch * 60);
        std::tm local{};
        localtime_r(&t, &local);
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        offsetSeconds = local.tm_gmtoff;
        cachedMinute = minuteOfEpoch;
    }
    return {int(seconds - minuteOfEpoch * 60), int(msecs - seconds * 1000)};
}

void LocalClock::recordTime(qint64 msecs, char *out)
{
    const Split split = lookUp(msecs);
    out = digits(out, month, 2);
    *out++ = '/';
    out = digits(out, day, 2);
    *out++ = ' ';
    out = digits(out, hour, 2);
    *out++ = ':';
    out = digits(out, minute, 2);
    *out++ = ':';
    digits(out, split.second, 2);
}

void LocalClock::isoTime(qint64 msecs, char *out)
{
    const Split split = lookUp(msecs);
    out = digits(out, year, 4);
    *out++ = '-';
    out = digits(out, month, 2);
    *out++ = '-';
    out = digits(out, day, 2);
    *out++ = 'T';
    out = digits(out, hour, 2);
    *out++ = ':';
    out = digits(out, minute, 2);
    *out++ = ':';
    out = digits(out, split.second, 2);
    *out++ = '.';
    out = digits(out, split.millisecond, 3);
    *out++ = offsetSeconds < 0 ? '-' : '+';
    const long offsetMinutes = std::labs(offsetSeconds) / 60;
    out = digits(out, offsetMinutes / 60, 2);
    *out++ = ':';
    digits(out, offsetMinutes % 60, 2);
}
