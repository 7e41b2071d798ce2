#pragma once

#include "files/timetext.h"

#include <QtGlobal>
#include <limits>

// Local date and time of many nearby instants, as files write them (TimeText): the C library's
// local time is looked up once a minute (zone offsets and their changes fall on whole minutes),
// and no locale comes into it.
class LocalClock
{
public:
    // Writes "MM/dd HH:mm:ss" (14 characters) at out.
    void recordTime(qint64 msecsSinceEpoch, char *out);
    // Writes ISO 8601 local time with its offset, "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm" (29 characters),
    // at out.
    void isoTime(qint64 msecsSinceEpoch, char *out);

    static constexpr int recordTimeLength = TimeText::shortLength;
    static constexpr int isoTimeLength = TimeText::isoLength;

private:
    TimeText::Fields lookUp(qint64 msecsSinceEpoch);

    qint64 cachedMinute = std::numeric_limits<qint64>::min();
    TimeText::Fields minuteFields;
};
