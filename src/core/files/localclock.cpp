#include "files/localclock.h"

#include <ctime>

namespace {

// Floor division: instants before the epoch belong to the minute that began before them.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : (a - b + 1) / b;
}

} // namespace

TimeText::Fields LocalClock::lookUp(qint64 msecs)
{
    const qint64 seconds = floorDiv(msecs, 1000);
    const qint64 minuteOfEpoch = floorDiv(seconds, 60);
    if (minuteOfEpoch != cachedMinute) {
        const std::time_t t = std::time_t(minuteOfEpoch * 60);
        std::tm local{};
        localtime_r(&t, &local);
        minuteFields.year = local.tm_year + 1900;
        minuteFields.month = local.tm_mon + 1;
        minuteFields.day = local.tm_mday;
        minuteFields.hour = local.tm_hour;
        minuteFields.minute = local.tm_min;
        minuteFields.offsetSeconds = local.tm_gmtoff;
        cachedMinute = minuteOfEpoch;
    }
    TimeText::Fields fields = minuteFields;
    fields.second = int(seconds - minuteOfEpoch * 60);
    fields.millisecond = int(msecs - seconds * 1000);
    return fields;
}

void LocalClock::recordTime(qint64 msecs, char *out)
{
    TimeText::writeShort(lookUp(msecs), out);
}

void LocalClock::isoTime(qint64 msecs, char *out)
{
    TimeText::writeIso(lookUp(msecs), out);
}
