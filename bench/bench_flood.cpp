// ruvi-cli log on a line flooded with random bytes at 115200 baud for 60 s, beside a device at
// that rate polled once a second (the simulator in this process):
//   flood_rss_growth_kb   its resident memory at the end of the flood less that 2 s after its
//                         start (target under 5,000); the flood takes the whole line, so the
//                         device cannot answer until it ends
//   flood_cpu_percent     its processor time over the flood against the time (target under 10)
//   flood_rows_after      rows logged in the 15 s after the flood: the device is read again
#include "bench_rig.h"
#include "field_rig.h"
#include "processfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

constexpr int floodSeconds = 60;
constexpr int afterSeconds = 5;
constexpr int startUpMs = 2000;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    DeviceConfig config = BenchRig::largestProduct();
    config.baud = 115200;
    SimulatorOptions options;
    options.floodBaud = 115200;
    options.floodMs = floodSeconds * 1000;
    Simulator sim({config}, options);
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    if (!dir.isValid() || !sim.start())
        return 1;
    QProcess log;
    log.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    log.start(RUVI_CLI_PATH, {"log", "--port", sim.portPath(), "--device", "id=1,baud=115200", "--interval", "1",
                              "--csv", dir.filePath("csv")});
    if (!log.waitForStarted())
        return 1;
    QThread::msleep(startUpMs);
    const qint64 rssBefore = ProcessFigures::residentKb(log.processId());
    const double cpuBefore = ProcessFigures::cpuMs(log.processId());
    const qint64 from = clock.elapsed();
    QThread::msleep(ulong(floodSeconds * 1000 - from - 200));
    const qint64 rssAfter = ProcessFigures::residentKb(log.processId());
    const double cpuAfter = ProcessFigures::cpuMs(log.processId());
    const double wallMs = double(clock.elapsed() - from);
    const int rowsAtEnd = int(FieldRig::recordRows(dir.filePath("csv")).size());
    // Tried again at most 10 s apart while the line was lost to the flood.
    QThread::sleep(afterSeconds + 10);
    const int rowsAfter = int(FieldRig::recordRows(dir.filePath("csv")).size()) - rowsAtEnd;
    log.terminate();
    log.waitForFinished();
    if (rssBefore < 0 || rssAfter < 0 || cpuBefore < 0 || cpuAfter < 0)
        return 1;
    BenchRig::report("flood_rss_growth_kb", double(rssAfter - rssBefore), "kB");
    BenchRig::report("flood_cpu_percent", std::round((cpuAfter - cpuBefore) / wallMs * 1000) / 10, "percent");
    BenchRig::report("flood_rows_after", rowsAfter, "rows");
    return rowsAfter > 0 ? 0 : 1;
}
