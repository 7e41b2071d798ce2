// Polls per second over modbus-tcp:// to one device behind the simulator's Modbus TCP gateway
// (its line at 9600 baud with the line's timing), against Debian's mbpoll polling the same
// gateway for the same registers as fast as it lets itself (its poll rate is above 10 ms).
#include "device/serialline.h"
#include "line/frame.h"
#include "model/constant.h"
#include "simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

constexpr int runMs = 5000;
const Timing pollTiming{100, 0, 1000};

// A negative value when a poll failed.
double ourPollsPerSecond(const QString &address)
{
    SerialLine line;
    if (!line.open(ConnectInfo{1, "modbus-tcp://" + address, 0, 0}))
        return -1;
    const QByteArray request = Frame::readRequest(1, Constant::output1, 4);
    QElapsedTimer clock;
    clock.start();
    int polls = 0;
    while (clock.elapsed() < runMs) {
        if (!line.line().transact(request, pollTiming).valid())
            return -1;
        ++polls;
    }
    return polls * 1000.0 / double(clock.elapsed());
}

double mbpollPollsPerSecond(const QString &address)
{
    const int colon = address.lastIndexOf(':');
    QProcess mbpoll;
    mbpoll.start("mbpoll", {"-m", "tcp", "-p", address.mid(colon + 1), "-a", "1", "-0", "-r",
                            QString::number(Constant::output1), "-c", "4", "-l", "11", address.left(colon)});
    if (!mbpoll.waitForStarted(5000))
        return -1;
    QThread::msleep(runMs);
    mbpoll.kill();
    mbpoll.waitForFinished(5000);
    // One line a register, four a poll.
    const QByteArray out = mbpoll.readAllStandardOutput();
    return out.count(QByteArray("[") + QByteArray::number(Constant::output1) + "]:") * 1000.0 / runMs;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SimulatorOptions options;
    options.listenMbap = SimulatorOptions::Listen();
    Simulator simulator({DeviceConfig()}, options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double ours = ourPollsPerSecond(simulator.mbapAddress());
    const double theirs = mbpollPollsPerSecond(simulator.mbapAddress());
    if (ours <= 0 || theirs <= 0) {
        std::fprintf(stderr, "a poll failed (ruvi %.1f/s, mbpoll %.1f/s)\n", ours, theirs);
        return 1;
    }
    std::printf("bench mbap_polls_per_s %.1f polls/s\n", ours);
    std::printf("bench mbap_mbpoll_polls_per_s %.1f polls/s\n", theirs);
    std::printf("bench mbap_polls_ratio %.2f (target at least 1)\n", ours / theirs);
    return 0;
}
