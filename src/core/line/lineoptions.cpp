#include "line/lineoptions.h"

#include <algorithm>

LineOptions LineOptions::bounded() const
{
    LineOptions options = *this;
    options.pauseMs = std::clamp(pauseMs, 0, maxPauseMs);
    return options;
}
