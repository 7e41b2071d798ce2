// ruvi-cli log with a fleet: 32 simulated transmitters at 115200 baud, each polled once a second
// into record files and a Prometheus endpoint, the simulator in this process with the line's
// transmission time.
//   metrics_scrape_ms           the median time of a GET of /metrics, 20 scrapes
//   log_cpu_percent_per_device  the log's processor time (user and system) over 10 s against
//                               the time, per device
#include "bench_rig.h"
#include "broker.h"
#include "http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int devices = 32;
constexpr int baudRate = 115200;
constexpr int scrapes = 20;
constexpr int windowMs = 10000;

// The process's user and system time so far, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name in parentheses, which may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QVector<DeviceConfig> configs = BenchRig::largestProducts(devices, baudRate);
    QTemporaryDir dir;
    Simulator sim(configs, SimulatorOptions{});
    QString error;
    if (!dir.isValid() || !sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    const int port = freePort();
    QStringList arguments{"log",   "--port", sim.portPath(), "--interval", "1", "--csv", dir.filePath("csv"),
                          "--metrics", QString("127.0.0.1:%1").arg(port)};
    for (const DeviceConfig &config : configs)
        arguments << "--device" << QString("id=%1,baud=%2").arg(config.id).arg(baudRate);
    QProcess log;
    log.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    log.start(RUVI_CLI_PATH, arguments);
    if (!log.waitForStarted()) {
        std::fprintf(stderr, "ruvi-cli did not start\n");
        return 1;
    }
    const QString url = QString("http://127.0.0.1:%1/metrics").arg(port);
    QElapsedTimer waited;
    waited.start();
    // Every device connected: its ruvi_up series there.
    while (httpGet(url, 5000, &error).value_or(QByteArray()).count("ruvi_up{") < devices) {
        if (waited.elapsed() > 120000) {
            std::fprintf(stderr, "not every device came up in 2 minutes\n");
            return 1;
        }
        QThread::msleep(200);
    }

    QVector<double> times;
    for (int i = 0; i < scrapes; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!httpGet(url, 5000, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        times << clock.nsecsElapsed() / 1e6;
        QThread::msleep(100);
    }
    std::sort(times.begin(), times.end());

    const long long before = cpuTicks(log.processId());
    QElapsedTimer window;
    window.start();
    QThread::msleep(windowMs);
    const long long after = cpuTicks(log.processId());
    const double seconds = window.elapsed() / 1000.0;
    log.terminate();
    log.waitForFinished();
    if (before < 0 || after < 0)
        return 1;
    const double percent = double(after - before) / double(::sysconf(_SC_CLK_TCK)) / seconds * 100;
    BenchRig::report("metrics_scrape_ms", times.at(scrapes / 2), "ms");
    BenchRig::report("log_cpu_percent_per_device", percent / devices, "percent");
    return 0;
}
