#pragma once

// What one line is set to beyond its port settings, by whoever owns the line (the window's Line
// options, a command line's flags) and carried by the line itself (ModbusLine::setOptions), so that
// two lines of one program may differ. A value: copy it to each line it is meant for.
struct LineOptions
{
    // The pause between a reply and the next request, for transmitters that need rest after a
    // reply. 0, the default, keeps the Modbus standard's 3.5-character silence; a longer pause
    // replaces it, up to maxPauseMs.
    static constexpr int maxPauseMs = 200;
    int pauseMs = 0;

    // How often a request that got no valid reply goes out again (an exception reply is an
    // answer and is not retried), as masters do on a noisy line. A bare line sends it once; the
    // window and ruvi-cli start with defaultRetries (fieldDefaults).
    static constexpr int maxRetries = 5;
    static constexpr int defaultRetries = 2;
    int retries = 0;

    // The turnaround allowance after the request has left, for transmitters and adapters that
    // answer late. 0, the default, keeps each request's own allowance (Timing::sleepMs).
    static constexpr int minReplyTimeoutMs = 5;
    static constexpr int maxReplyTimeoutMs = 2000;
    int replyTimeoutMs = 0;

    // What the window and ruvi-cli start with: defaultRetries, the rest as a bare line has them.
    static LineOptions fieldDefaults();

    // These options with each one brought within its bounds.
    LineOptions bounded() const;

    bool operator==(const LineOptions &other) const
    {
        return pauseMs == other.pauseMs && retries == other.retries && replyTimeoutMs == other.replyTimeoutMs;
    }
};
