// The program's CPU use while connected and polling, for 60 s: the real window, shown, in this
// process, and the simulated transmitter (the largest product, 9600 baud, 5 ms turnaround, with
// transmission time) in a child process, so that its CPU time is not counted. The figure is this
// process's user and system time (every thread) over the wall time of an ordinary event loop.
// Usage: bench_idle [seconds], 60 by default.
#include "bench_rig.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int defaultSeconds = 60;
constexpr int simulatorStartMs = 10000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts ruvi-sim and returns the port it names on its first line; empty when it did not start.
QString startSimulator(QProcess &sim)
{
    // BenchRig::largestProduct().
    sim.start(RUVI_SIM_PATH,
              {"--device", "id=1,baud=9600,frame=N81,type=3,mode=2,eeprom=1,relay=1", "--turnaround", "5"});
    QElapsedTimer clock;
    clock.start();
    while (!sim.canReadLine() && clock.elapsed() < simulatorStartMs)
        if (!sim.waitForReadyRead(simulatorStartMs))
            break;
    const QString first = QString::fromLocal8Bit(sim.readLine()).trimmed();
    if (!first.startsWith("port: ")) {
        std::fprintf(stderr, "ruvi-sim did not start: %s\n", qPrintable(sim.readAllStandardError()));
        return {};
    }
    return first.mid(6);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    const int measureMs = 1000 * app.arguments().value(1, QString::number(defaultSeconds)).toInt();
    if (measureMs <= 0) {
        std::fprintf(stderr, "usage: bench_idle [seconds]\n");
        return 2;
    }
    QProcess sim;
    const QString port = startSimulator(sim);
    if (port.isEmpty())
        return 1;

    Main window;
    window.show();
    const ConnectInfo info{1, port, 0, 0}; // 9600 baud, N81
    if (!BenchRig::connectWindow(window, info))
        return 1;

    const int recordedBefore = window.recordSize();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(measureMs, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - cpuBefore;
    const double seconds = wall.nsecsElapsed() / 1e9;
    const int readings = window.recordSize() - recordedBefore;

    window.allClose();
    sim.terminate();
    sim.waitForFinished();
    if (readings == 0) {
        std::fprintf(stderr, "no readings came in while measuring\n");
        return 1;
    }
    BenchRig::report("idle_cpu_percent", 100 * cpu / seconds, "%");
    BenchRig::report("idle_readings", readings, "count");
    return 0;
}
