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

    // These options with each one brought within its bounds.
    LineOptions bounded() const;

    bool operator==(const LineOptions &other) const { return pauseMs == other.pauseMs; }
};
