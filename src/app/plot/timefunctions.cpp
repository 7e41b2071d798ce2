#include "timefunctions.h"

#include <cmath>

namespace {

// 10000-01-01 00:00:00 UTC: the end of the four-digit years that local-time conversion handles.
constexpr double endOfYear9999 = 253402300800.0;

} // namespace

double nowTimestamp()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

QDateTime int2dt(double value)
{
    if (value < 500)
        return QDateTime::currentDateTime();
    if (!(value < endOfYear9999))
        return QDateTime();
    // Whole milliseconds, rounded down, so that a label never shows a second that has not begun.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(value * 1000.0)));
}
