#include "line/lineoptions.h"

#include <algorithm>
#include <atomic>

namespace LineOptions {

namespace {
// Read by the transactions of every thread, set from the window's.
std::atomic<int> pause{0};
} // namespace

void setPauseMs(int ms)
{
    pause = std::clamp(ms, 0, maxPauseMs);
}

int pauseMs()
{
    return pause;
}

} // namespace LineOptions
