// ruvi-cli on a line where one reply in three is damaged (noise=0.33: a bad CRC, cut short or
// random bytes, at random from the simulator's seed), with its default retries (2):
//   noisy_connect_ratio       `info` on that line against the same on a clean one, the median of
//                             five runs each (target at most 2)
//   noisy_delivery_percent    `log` at 1 s for 60 s: rows delivered of rows due from the first
//                             row to the stop (target at least 98)
// Both against the largest product at 9600 baud, the simulator in this process with the line's
// transmission time.
#include "bench_rig.h"
#include "field_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

constexpr double noise = 0.33;
constexpr int runs = 5;
constexpr int logSeconds = 60;

// The milliseconds `info` took; -1 when it failed.
double infoMs(double share)
{
    DeviceConfig config = BenchRig::largestProduct();
    config.noise = share;
    Simulator sim({config});
    if (!sim.start())
        return -1;
    QProcess info;
    QElapsedTimer clock;
    clock.start();
    info.start(RUVI_CLI_PATH, {"info", "--port", sim.portPath(), "--id", "1"});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) {
        std::fprintf(stderr, "info failed: %s\n", info.readAllStandardError().constData());
        return -1;
    }
    return double(clock.elapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QVector<double> clean;
    QVector<double> noisy;
    for (int i = 0; i < runs; ++i) {
        clean << infoMs(0);
        noisy << infoMs(noise);
        if (clean.last() < 0 || noisy.last() < 0)
            return 1;
    }
    BenchRig::report("noisy_connect_clean_ms", BenchRig::median(clean), "ms");
    BenchRig::report("noisy_connect_ms", BenchRig::median(noisy), "ms");
    BenchRig::report("noisy_connect_ratio", BenchRig::median(noisy) / BenchRig::median(clean), "ratio");

    DeviceConfig config = BenchRig::largestProduct();
    config.noise = noise;
    Simulator sim({config});
    QTemporaryDir dir;
    if (!dir.isValid() || !sim.start())
        return 1;
    QProcess log;
    log.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    log.start(RUVI_CLI_PATH,
              {"log", "--port", sim.portPath(), "--device", "id=1", "--interval", "1", "--csv", dir.filePath("csv")});
    if (!log.waitForStarted())
        return 1;
    QThread::sleep(logSeconds);
    log.terminate();
    log.waitForFinished();
    const QStringList rows = FieldRig::recordRows(dir.filePath("csv"));
    if (rows.size() < 2) {
        std::fprintf(stderr, "no rows logged\n");
        return 1;
    }
    const QDateTime first = QDateTime::fromString(rows.first().section(',', 0, 0), Qt::ISODateWithMs);
    const QDateTime last = QDateTime::fromString(rows.last().section(',', 0, 0), Qt::ISODateWithMs);
    const double due = std::floor(first.msecsTo(last) / 1000.0 + 0.5) + 1;
    BenchRig::report("noisy_delivery_percent", std::round(rows.size() / due * 1000) / 10, "percent");
    return 0;
}
