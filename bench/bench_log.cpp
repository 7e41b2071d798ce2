// ruvi-cli log keeping a line busy: ten simulated transmitters at 115200 baud, N81, polled back
// to back (--interval 0) into record files, the simulator in this process with the line's
// transmission time and a 2 ms turnaround (the silence a device needs to see a request's end,
// 1.75 ms at this rate, in whole milliseconds).
//   log_line_utilisation_percent  the floor of the valid transactions in a 10 s window against
//                                 the window: each transaction's floor is its request's and
//                                 reply's bytes on the line plus two inter-frame silences (the
//                                 Modbus standard's 3.5 characters, fixed at 1.75 ms above
//                                 19200 baud), the one before the request and the one before
//                                 the reply; from the simulator's frame log
//   log_transactions_per_second   valid transactions in that window
//   log_readings_per_second       polls of all ten devices, two transactions each
#include "bench_rig.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

constexpr int devices = 10;
constexpr int baudRate = 115200;
constexpr int turnaroundMs = 2;
constexpr double warmUpMs = 3000;
constexpr double windowMs = 10000;
// Left out at the end, where the log is being stopped.
constexpr double tailMs = 500;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QVector<DeviceConfig> configs = BenchRig::largestProducts(devices, baudRate);
    SimulatorOptions options;
    options.turnaroundMs = turnaroundMs;
    BenchRig::SimulatedLine line(configs, options);
    if (!line.start())
        return 1;

    QStringList arguments{"log", "--port", line.portPath(), "--interval", "0", "--csv", line.path("csv")};
    for (const DeviceConfig &config : configs)
        arguments << "--device" << QString("id=%1,baud=%2").arg(config.id).arg(baudRate);
    QProcess log;
    log.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    log.start(RUVI_CLI_PATH, arguments);
    if (!log.waitForStarted()) {
        std::fprintf(stderr, "ruvi-cli did not start\n");
        return 1;
    }
    QThread::msleep(ulong(warmUpMs + windowMs + tailMs));
    log.terminate();
    log.waitForFinished();

    const QList<LoggedFrame> frames = line.frames();
    if (frames.isEmpty()) {
        std::fprintf(stderr, "no frames logged\n");
        return 1;
    }
    const BenchRig::LineUse use = BenchRig::lineUse(frames, baudRate, windowMs, tailMs);
    BenchRig::report("log_line_utilisation_percent", std::round(use.floorMs / windowMs * 1000) / 10, "percent");
    BenchRig::report("log_transactions_per_second", use.valid / (windowMs / 1000), "per_second");
    BenchRig::report("log_readings_per_second", use.polls / (windowMs / 1000), "per_second");
    return 0;
}
