#pragma once

#include "device/linescheduler.h"
#include "line/lineoptions.h"
#include "line/linetap.h"

#include <QVector>

// What every line the window opens carries: one set of line options (Device > Line options,
// kept for the next start) and one tap, which the line monitor and the link health watch
// through the window's LineFeed. The holds on lines that live as long as the window (the connection sequence's, the
// polling worker's, the scan's) are kept and follow a change of options at once; a line made for
// one task (a profile's) is fitted when it is made. It must outlive every line it fitted.
class WindowLine
{
public:
    LineTap &tap() { return lineTap; }

    LineOptions options() const { return current; }
    // Puts options, within their bounds, on every kept line and every line fitted from now on.
    void setOptions(const LineOptions &options);

    // Gives line the options in force and the tap.
    void fit(LineClient &line);
    // Fits line and keeps it following the options.
    void keep(LineClient &line);

private:
    LineTap lineTap;
    LineOptions current = LineOptions::fieldDefaults();
    QVector<LineClient *> kept;
};
