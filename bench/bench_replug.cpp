// Recovery after an unplug: ruvi-sim, as a child process with its link, is stopped (the port
// goes, as when the adapter is pulled) and after a while a new one takes the same link (the
// adapter is back). replug_resume_ms runs from the new port's coming (the new simulator's clock
// starts as it opens the port, before it makes the link) to the first reply of the first poll
// it serves, from its frame log. lost_wait_cpu_percent is this process's CPU time, every
// thread, while it waits for the lost port. The window in this process, the worker's own waits.
#include "bench_rig.h"
#include "line/frame.h"
#include "mainwindow.h"
#include "model/constant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int replugs = 6;
constexpr int startTimeoutMs = 10000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts ruvi-sim with its link and log; false when it did not say both.
bool startSimulator(QProcess &sim, const QString &link, const QString &log)
{
    sim.start(RUVI_SIM_PATH, {"--device", "id=1,baud=9600,frame=N81,type=3,mode=2", "--turnaround", "5", "--link", link,
                              "--log", log});
    QElapsedTimer clock;
    clock.start();
    int lines = 0;
    while (lines < 2 && clock.elapsed() < startTimeoutMs) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(100))
            continue;
        sim.readLine();
        ++lines;
    }
    if (lines < 2)
        std::fprintf(stderr, "ruvi-sim did not start: %s\n", sim.readAllStandardError().constData());
    return lines == 2;
}

// The time of the first reply to a read of the output channels, the end of a poll; 0 when none.
double firstPollMs(const QList<LoggedFrame> &frames)
{
    bool outputsAsked = false;
    for (const LoggedFrame &frame : frames) {
        if (frame.rx)
            outputsAsked = frame.bytes.size() == 8 && quint8(frame.bytes.at(1)) == Frame::readHolding &&
                           ((quint8(frame.bytes.at(2)) << 8) | quint8(frame.bytes.at(3))) == Constant::output1;
        else if (outputsAsked && Frame::hasValidCrc(frame.bytes))
            return frame.ms;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyRUVI-replug");
    const QString log = dir.filePath("frames.log");
    QProcess sim;
    if (!startSimulator(sim, link, log))
        return 1;
    Main window;
    window.show();
    if (!BenchRig::connectWindow(window, ConnectInfo{1, link, 0, 0}))
        return 1;
    QTest::qWait(1500);

    std::mt19937 random(5);
    std::uniform_int_distribution<int> away(1500, 3500);
    QVector<double> resumeMs;
    double waitCpu = 0;
    double waitWall = 0;
    for (int i = 0; i < replugs; ++i) {
        sim.terminate();
        sim.waitForFinished();
        // Time for the worker to see the port go before the waiting is measured.
        QTest::qWait(500);
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(away(random));
        waitCpu += cpuSeconds() - cpuBefore;
        waitWall += wall.nsecsElapsed() / 1e9;
        if (!startSimulator(sim, link, log))
            return 1;
        QElapsedTimer resume;
        resume.start();
        double first = 0;
        while ((first = firstPollMs(readFrameLog(log))) == 0 && resume.elapsed() < 20000)
            QTest::qWait(50);
        if (first == 0) {
            std::fprintf(stderr, "polling did not resume\n");
            return 1;
        }
        resumeMs << first;
    }
    window.allClose();
    sim.terminate();
    sim.waitForFinished();
    BenchRig::reportSpread("replug_resume", resumeMs, "ms");
    BenchRig::report("lost_wait_cpu_percent", 100 * waitCpu / waitWall, "%");
    return 0;
}
