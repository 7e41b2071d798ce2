#include "quiet.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

namespace Quiet {

bool staysFor(const std::function<int()> &count, int quietMs)
{
    const int before = count();
    QTest::qWait(quietMs);
    return count() == before;
}

bool fallsFor(const std::function<int()> &count, int quietMs, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired())
        if (staysFor(count, quietMs))
            return true;
    return false;
}

} // namespace Quiet
