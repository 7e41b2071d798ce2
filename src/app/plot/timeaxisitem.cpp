#include "timeaxisitem.h"

#include "files/timetext.h"
#include "timefunctions.h"

#include <cmath>
#include <iterator>

namespace {

// Steps that a clock shows as they are: whole seconds, minutes, hours and days.
constexpr double clockSteps[] = {1,    2,    5,    10,    15,    30,    60,    120,    300,    600,   900,
                                 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 432000, 864000};
constexpr double day = 86400;

} // namespace

// Fewer ticks than on a plain numeric axis: a time label is about five numbers wide.
TimeAxisItem::TimeAxisItem()
{
    setTickCount(4);
}

QString TimeAxisItem::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return TimeText::shortText(int2dt(tick));
}

// The clock step nearest to the numeric axis's own spacing, and the ticks counted from a local
// midnight, so that they fall on whole minutes, hours or days of the local clock: labels that a
// numeric step of 2.5 s or 25 min would show cut to odd seconds or minutes.
double TimeAxisItem::getTickStep(const QCPRange &range)
{
    const double exact = range.size() / (tickCount() + 1e-10);
    double step = std::ceil(QCPAxisTicker::getTickStep(range) / day) * day;
    if (exact <= *std::prev(std::end(clockSteps))) {
        step = clockSteps[0];
        for (const double candidate : clockSteps)
            if (std::fabs(std::log(candidate / exact)) < std::fabs(std::log(step / exact)))
                step = candidate;
    }
    const QDateTime middle = int2dt(range.center());
    setTickOrigin(middle.isValid() ? -middle.offsetFromUtc() : 0);
    return step;
}
