// A transmitter that takes 200 ms to start each reply, read with `ruvi-cli read --timeout 300`
// back to back (the largest product at 9600 baud, the simulator in this process):
//   slow_device_poll_ms        the median time between readings
//   slow_device_floor_ms       the poll's floor: its transactions' bytes on the line and their
//                              silences (from the frame log) plus 200 ms for each reply
//   slow_device_over_floor_percent  how far the poll lies above the floor (target within 10)
#include "bench_rig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <cmath>
#include <cstdio>

namespace {

constexpr int turnaroundMs = 200;
constexpr int readings = 12;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    DeviceConfig config = BenchRig::largestProduct();
    config.turnaroundMs = turnaroundMs;
    BenchRig::SimulatedLine line({config}, SimulatorOptions());
    if (!line.start())
        return 1;
    QProcess read;
    read.start(RUVI_CLI_PATH, {"read", "--port", line.portPath(), "--id", "1", "--timeout", "300", "--interval", "0",
                               "--count", QString::number(readings), "--json"});
    if (!read.waitForFinished(120000) || read.exitCode() != 0) {
        std::fprintf(stderr, "read failed: %s\n", read.readAllStandardError().constData());
        return 1;
    }
    QVector<double> times;
    for (const QByteArray &line : read.readAllStandardOutput().split('\n')) {
        const int at = line.indexOf("\"time\":\"");
        if (at >= 0)
            times << double(
                QDateTime::fromString(QString::fromUtf8(line.mid(at + 8, line.indexOf('"', at + 8) - at - 8)),
                                      Qt::ISODateWithMs)
                    .toMSecsSinceEpoch());
    }
    QVector<double> gaps;
    for (int i = 1; i < times.size(); ++i)
        gaps << times.at(i) - times.at(i - 1);
    const QList<LoggedFrame> frames = line.frames();
    // The last poll: its two transactions, the last four frames of the log.
    const BenchRig::LineUse use =
        frames.size() < 4
            ? BenchRig::LineUse()
            : BenchRig::lineUse(frames, config.baud, frames.last().ms - frames.at(frames.size() - 4).ms + 1, 0);
    if (gaps.size() < 3 || use.polls != 1 || use.valid != 2) {
        std::fprintf(stderr, "too few readings, or the log does not end with a poll\n");
        return 1;
    }
    const double floorMs = use.floorMs + use.valid * turnaroundMs;
    const double pollMs = BenchRig::median(gaps);
    BenchRig::report("slow_device_poll_ms", pollMs, "ms");
    BenchRig::report("slow_device_floor_ms", std::round(floorMs * 10) / 10, "ms");
    BenchRig::report("slow_device_over_floor_percent", std::round((pollMs / floorMs - 1) * 1000) / 10, "percent");
    return 0;
}
