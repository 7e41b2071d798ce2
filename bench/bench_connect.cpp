// The whole connection sequence (Main::connect with the program's own waits) to the largest
// product on a 9600 baud line with a 5 ms turnaround, next to the time that its frames need on
// the line: the bytes of every request and reply at 10 bits a character, one turnaround per
// transaction and the inter-frame silence before every request but the first.
#include "bench_rig.h"
#include "line/charactertime.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <algorithm>

namespace {

constexpr int runs = 5;
constexpr int bitsPerCharacter = 10; // N81
constexpr double turnaroundMs = 5;

struct LineUse
{
    int transactions = 0;
    double ms = 0;
};

// The transactions among the frames logged between fromMs and toMs: each request that got a
// reply. A request without one at the end is the polling worker's first, sent while connect()
// returned.
LineUse lineUse(const QList<LoggedFrame> &frames, double fromMs, double toMs, int baud)
{
    LineUse use;
    int bytes = 0;
    int pendingRequestBytes = -1;
    for (const LoggedFrame &frame : frames) {
        if (frame.ms < fromMs || frame.ms > toMs)
            continue;
        if (frame.rx) {
            pendingRequestBytes = frame.bytes.size();
        } else if (pendingRequestBytes >= 0) {
            bytes += pendingRequestBytes + frame.bytes.size();
            ++use.transactions;
            pendingRequestBytes = -1;
        }
    }
    const double silenceMs = CharacterTime::silenceMicroseconds(baud) / 1000.0;
    use.ms = bytes * bitsPerCharacter * 1000.0 / baud + use.transactions * turnaroundMs +
             std::max(0, use.transactions - 1) * silenceMs;
    return use;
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
    QAction *disconnect = window.findChild<QAction *>("MenuDisconnect");

    QVector<double> connectMs;
    LineUse use;
    for (int i = 0; i < runs; ++i) {
        const double from = line.nowMs();
        if (!BenchRig::connectWindow(window, line.info()))
            return 1;
        const double to = line.nowMs();
        connectMs.append(to - from);
        use = lineUse(line.frames(), from, to, BenchRig::largestProduct().baud);
        disconnect->trigger();
        app.processEvents();
    }

    BenchRig::reportSpread("connect", connectMs, "ms");
    BenchRig::report("connect_line_ms", use.ms, "ms");
    BenchRig::report("connect_transactions", use.transactions, "count");
    BenchRig::report("connect_ratio", BenchRig::median(connectMs) / use.ms, "x");
    return 0;
}
