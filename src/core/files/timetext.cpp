#include "files/timetext.h"

#include <cstdlib>

namespace TimeText {

namespace {

char *digits(char *out, long value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

Fields fieldsOf(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return {date.year(),    date.month(),   date.day(),   clock.hour(),
            clock.minute(), clock.second(), clock.msec(), long(time.offsetFromUtc())};
}

} // namespace

void writeShort(const Fields &time, char *out)
{
    out = digits(out, time.month, 2);
    *out++ = '/';
    out = digits(out, time.day, 2);
    *out++ = ' ';
    out = digits(out, time.hour, 2);
    *out++ = ':';
    out = digits(out, time.minute, 2);
    *out++ = ':';
    digits(out, time.second, 2);
}

void writeIso(const Fields &time, char *out)
{
    out = digits(out, time.year, 4);
    *out++ = '-';
    out = digits(out, time.month, 2);
    *out++ = '-';
    out = digits(out, time.day, 2);
    *out++ = 'T';
    out = digits(out, time.hour, 2);
    *out++ = ':';
    out = digits(out, time.minute, 2);
    *out++ = ':';
    out = digits(out, time.second, 2);
    *out++ = '.';
    out = digits(out, time.millisecond, 3);
    *out++ = time.offsetSeconds < 0 ? '-' : '+';
    const long offsetMinutes = std::labs(time.offsetSeconds) / 60;
    out = digits(out, offsetMinutes / 60, 2);
    *out++ = ':';
    digits(out, offsetMinutes % 60, 2);
}

QString shortText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    char text[shortLength];
    writeShort(fieldsOf(time), text);
    return QString::fromLatin1(text, shortLength);
}

QString isoText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    char text[isoLength];
    writeIso(fieldsOf(time), text);
    return QString::fromLatin1(text, isoLength);
}

} // namespace TimeText
