#include "timeaxisitem.h"

#include "timefunctions.h"

#include <algorithm>

// Fewer ticks than on a plain numeric axis: a time label is about five numbers wide.
TimeAxisItem::TimeAxisItem()
{
    setTickCount(4);
}

QString TimeAxisItem::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return timeText(int2dt(tick));
}

// Labels show whole seconds: closer ticks would repeat a label at another place.
double TimeAxisItem::getTickStep(const QCPRange &range)
{
    return std::max(1.0, QCPAxisTicker::getTickStep(range));
}
