// Stopping the polling worker (threadStop, through Device > Disconnect) at random moments of the
// polling cycle, the worker with its own waits; each stop is followed by a new connection.
#include "bench_rig.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <random>

namespace {

constexpr int stops = 20;
// Spread over more than a polling cycle (two reads and a one-second pause).
constexpr int largestGapMs = 1500;

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    BenchRig::SimulatedLine line;
    if (!line.start())
        return 1;
    Main window;
    window.show();
    QAction *disconnect = window.findChild<QAction *>("MenuDisconnect");

    std::mt19937 random(8);
    std::uniform_int_distribution<int> gap(0, largestGapMs);
    QVector<double> stopMs;
    for (int i = 0; i < stops; ++i) {
        if (!BenchRig::connectWindow(window, line.info()))
            return 1;
        QTest::qWait(gap(random));
        QElapsedTimer clock;
        clock.start();
        disconnect->trigger();
        stopMs.append(clock.nsecsElapsed() / 1e6);
    }
    BenchRig::reportSpread("stop", stopMs, "ms");
    return 0;
}
