#include "quicksim.h"

namespace QuickSim {

namespace {

constexpr int turnaroundMs = 1;

} // namespace

SimulatorOptions options(const QString &logPath)
{
    SimulatorOptions options;
    options.turnaroundMs = turnaroundMs;
    options.lineDelay = false;
    options.logPath = logPath;
    return options;
}

QStringList arguments()
{
    return {"--no-line-delay", "--turnaround", QString::number(turnaroundMs)};
}

DeviceConfig device(const QString &text)
{
    QString error;
    const auto config = parseDeviceConfig(text, &error);
    if (!config)
        qFatal("device %s: %s", qPrintable(text), qPrintable(error));
    return *config;
}

} // namespace QuickSim
