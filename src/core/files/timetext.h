#pragma once

#include <QDateTime>
#include <QString>

// The two ways times are written, in ASCII digits whatever the locale: the record's short local
// time "MM/dd HH:mm:ss" and ISO 8601 with the offset from UTC, "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm".
// The one place their digits are laid out; LocalClock fills them for many nearby instants.
namespace TimeText {

struct Fields
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    long offsetSeconds = 0; // east of UTC
};

constexpr int shortLength = 14;
constexpr int isoLength = 29;

// Write shortLength and isoLength characters at out.
void writeShort(const Fields &time, char *out);
void writeIso(const Fields &time, char *out);

// time in its own zone or offset; an empty text for an invalid time.
QString shortText(const QDateTime &time);
QString isoText(const QDateTime &time);

} // namespace TimeText
