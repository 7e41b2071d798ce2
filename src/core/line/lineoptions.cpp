#include "line/lineoptions.h"

#include <algorithm>

LineOptions LineOptions::fieldDefaults()
{
    LineOptions options;
    options.retries = defaultRetries;
    return options;
}

LineOptions LineOptions::bounded() const
{
    LineOptions options = *this;
    options.pauseMs = std::clamp(pauseMs, 0, maxPauseMs);
    options.retries = std::clamp(retries, 0, maxRetries);
    options.replyTimeoutMs = replyTimeoutMs <= 0 ? 0 : std::clamp(replyTimeoutMs, minReplyTimeoutMs, maxReplyTimeoutMs);
    return options;
}
