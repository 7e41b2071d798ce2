// From an Apply (the Display mode's button clicked while connected and polling, the worker with
// its own waits) to its write request on the line, as the simulator's frame log times it, at
// random moments of the polling cycle.
#include "bench_rig.h"
#include "line/frame.h"
#include "mainwindow.h"
#include "model/constant.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <random>

namespace {

constexpr int applies = 20;
// Spread over more than a polling cycle (two reads and a one-second pause).
constexpr int largestGapMs = 1500;
constexpr int frameTimeoutMs = 5000;

// The times of the display-mode writes the simulator has received.
QVector<double> displayModeWrites(const BenchRig::SimulatedLine &line)
{
    QVector<double> times;
    for (const LoggedFrame &frame : line.frames()) {
        const QByteArray &b = frame.bytes;
        if (frame.rx && b.size() == 8 && quint8(b.at(1)) == Frame::writeSingle &&
            ((quint8(b.at(2)) << 8) | quint8(b.at(3))) == Constant::displayMode)
            times.append(frame.ms);
    }
    return times;
}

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
    if (!BenchRig::connectWindow(window, line.info()))
        return 1;
    auto *apply = window.findChild<QPushButton *>("btnDisplayMode");

    std::mt19937 random(8);
    std::uniform_int_distribution<int> gap(0, largestGapMs);
    QVector<double> latencies;
    for (int i = 0; i < applies; ++i) {
        QTest::qWait(gap(random));
        const int before = displayModeWrites(line).size();
        const double clicked = line.nowMs();
        apply->click();
        if (!QTest::qWaitFor([&] { return displayModeWrites(line).size() > before; }, frameTimeoutMs)) {
            std::fprintf(stderr, "Apply %d: no write on the line within %d ms\n", i + 1, frameTimeoutMs);
            return 1;
        }
        latencies.append(displayModeWrites(line).at(before) - clicked);
    }
    BenchRig::reportSpread("apply_latency", latencies, "ms");
    return 0;
}
