// The cost of a line behind a gateway: the poll cycle over tcp:// (Debian's ser2net in front of
// the simulated line, on loopback) against the same device on the pseudo-terminal.
#include "device/serialline.h"
#include "line/frame.h"
#include "model/constant.h"
#include "ser2net.h"
#include "simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int polls = 200;
const Timing pollTiming{100, 0, 1000};

// The mean time of one poll of the output block in ms; a negative value when a poll failed.
double meanPollMs(const QString &port)
{
    SerialLine line;
    if (!line.open(ConnectInfo{1, port, 0, 0}))
        return -1;
    const QByteArray request = Frame::readRequest(1, Constant::output1, 4);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < polls; ++i)
        if (!line.line().transact(request, pollTiming).valid())
            return -1;
    return double(clock.nsecsElapsed()) / 1e6 / polls;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    Simulator simulator({DeviceConfig()});
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Ser2net server;
    if (!server.start(simulator.portPath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double serialMs = meanPollMs(simulator.portPath());
    const double tcpMs = meanPollMs(QString("tcp://127.0.0.1:%1").arg(server.rawPort()));
    if (serialMs < 0 || tcpMs < 0) {
        std::fprintf(stderr, "a poll failed\n");
        return 1;
    }
    std::printf("bench tcp_poll_cycle_serial_ms %.3f ms\n", serialMs);
    std::printf("bench tcp_poll_cycle_tcp_ms %.3f ms\n", tcpMs);
    std::printf("bench tcp_poll_overhead_ms %.3f ms (target under 2)\n", tcpMs - serialMs);
    return 0;
}
