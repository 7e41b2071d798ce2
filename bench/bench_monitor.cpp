// What the line monitor costs the polling: the poll cycle with the monitor open and holding its
// full 10,000 frames against the cycle with it closed. Brisk polling (no pause between polls) of
// the simulated transmitter at 115200 baud, with transmission time and a 5 ms turnaround, the
// worker's transaction waits as in production. The cycle is the time between the poll's first
// requests as the simulator's frame log has them (microseconds, on the device's side of the
// line). Closed and open alternate, so that the machine's own drift falls on both alike.
#include "bench_rig.h"
#include "line/frame.h"
#include "linemonitor.h"
#include "mainwindow.h"
#include "model/constant.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

constexpr int rounds = 4;
constexpr int roundMs = 6000;

// The cycles of the polls whose first request the device received between fromMs and toMs.
QVector<double> cyclesIn(const QList<LoggedFrame> &frames, double fromMs, double toMs)
{
    QVector<double> starts;
    for (const LoggedFrame &frame : frames)
        if (frame.rx && frame.ms >= fromMs && frame.ms <= toMs && frame.bytes.size() == 8 &&
            quint8(frame.bytes.at(1)) == Frame::readHolding &&
            ((quint8(frame.bytes.at(2)) << 8) | quint8(frame.bytes.at(3))) == Constant::tempFloat)
            starts << frame.ms;
    QVector<double> cycles;
    for (int i = 1; i < starts.size(); ++i)
        cycles << starts[i] - starts[i - 1];
    return cycles;
}

// Fills the monitor to its capacity with polls as they look on the line.
void fill(LineMonitor &monitor)
{
    LineTap::Exchange poll;
    poll.sentMs = QDateTime::currentMSecsSinceEpoch();
    poll.request = Frame::floatReadRequest(1, Constant::tempFloat, 9);
    poll.reply = poll.request.left(2) + QByteArray(1, char(36)) + QByteArray(36, '\x41');
    Frame::appendCrc(poll.reply);
    poll.verdict = Frame::Verdict::Valid;
    poll.roundTripUs = 9000;
    monitor.take(QVector<LineTap::Exchange>(FrameRows::capacity / 2, poll));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    DeviceConfig device = BenchRig::largestProduct();
    device.baud = 115200;
    BenchRig::SimulatedLine line(device);
    if (!line.start())
        return 1;
    Main window;
    ReadThread::Timings brisk;
    brisk.delayTime = 0;
    window.setWorkerTimings(brisk);
    window.show();
    if (!BenchRig::connectWindow(window, line.info()))
        return 1;
    auto *monitor = window.findChild<LineMonitor *>();
    QAction *open = window.findChild<QAction *>("MenuLineMonitor");

    QVector<double> closed;
    QVector<double> opened;
    for (int round = 0; round < rounds; ++round) {
        monitor->hide();
        monitor->clear();
        QTest::qWait(500);
        double from = line.nowMs();
        QTest::qWait(roundMs);
        closed += cyclesIn(line.frames(), from, line.nowMs());

        open->trigger();
        fill(*monitor);
        QTest::qWait(500);
        from = line.nowMs();
        QTest::qWait(roundMs);
        opened += cyclesIn(line.frames(), from, line.nowMs());
    }
    if (monitor->frames().rowCount() != FrameRows::capacity || closed.size() < 50 || opened.size() < 50) {
        std::fprintf(stderr, "too few polls: %d closed, %d open\n", int(closed.size()), int(opened.size()));
        return 1;
    }
    const double closedMs = BenchRig::median(closed);
    const double openMs = BenchRig::median(opened);
    BenchRig::report("monitor_closed_cycle_ms", closedMs, "ms");
    BenchRig::report("monitor_open_cycle_ms", openMs, "ms");
    BenchRig::report("monitor_overhead_percent", 100 * (openMs - closedMs) / closedMs, "%");
    window.allClose();
    return 0;
}
