#pragma once

#include "deviceconfig.h"
#include "simulator.h"

#include <QString>
#include <QStringList>

// The simulator as most tests run it: no transmission time and a 1 ms turnaround, so a test's
// waits are all room for a loaded machine. One set, in-process and for ruvi-sim's command line.
namespace QuickSim {

// The frames go to logPath when one is given.
SimulatorOptions options(const QString &logPath = {});
// ruvi-sim's options for the same line; options given after them take precedence.
QStringList arguments();
// A device as `ruvi-sim --device` takes it; fails the test program on a bad text.
DeviceConfig device(const QString &text);

} // namespace QuickSim
