#pragma once

#include <QtGlobal>
#include <limits>

// Local date and time of many nearby instants, as files write them: the C library's local time is
// looked up once a minute (zone offsets and their changes fall on whole minutes), and every digit
// is written here, so no locale comes into it.
class LocalClock
{
public:
    // Writes "MM/dd HH:mm:ss" (14 characters) at out.
    void recordTime(qint64 msecsSinceEpoch, char *out);
    // Writes ISO 8601 local time with its offset, "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm" (29 characters),
    // at out.
    void isoTime(qint64 msecsSinceEpoch, char *out);

    static constexpr int recordTimeLength = 14;
    static constexpr int isoTimeLength = 29;

private:
    struct Split
    {
        int second;
        int millisecond;
    };
    Split lookUp(qint64 msecsSinceEpoch);

    qint64 cachedMinute = std::numeric_limits<qint64>::min();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    long offsetSeconds = 0;
};
