// From a server's return to the first valid reading: ruvi-cli log's poller over tcp:// through
// Debian's ser2net in front of the simulated line, the server stopped and started again on its
// ports, several times.
#include "ser2net.h"
#include "simulator.h"
#include "workers/linepoller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr int waitMs = 10000;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    Simulator simulator({DeviceConfig()});
    Ser2net server;
    if (!simulator.start(&error) || !server.start(simulator.portPath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    LinePoller poller(QString("tcp://127.0.0.1:%1").arg(server.rawPort()), {ConnectInfo{1, QString(), 0, 0}},
                      AccessCode::defaultCode, 100);
    QSignalSpy readings(&poller, &LinePoller::reading);
    QSignalSpy lost(&poller, &LinePoller::portLost);
    if (!poller.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    poller.start();
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        if (!readings.wait(waitMs)) {
            std::fprintf(stderr, "no reading\n");
            return 1;
        }
        server.stop();
        if (lost.count() <= round && !lost.wait(waitMs)) {
            std::fprintf(stderr, "the drop went unseen\n");
            return 1;
        }
        if (!server.start(simulator.portPath(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QElapsedTimer back;
        back.start();
        readings.clear();
        if (!readings.wait(waitMs)) {
            std::fprintf(stderr, "no reading after the server's return\n");
            return 1;
        }
        ms.push_back(double(back.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("bench tcp_reconnect_ms %.0f ms (median of %d; target under 2000)\n", ms[ms.size() / 2], rounds);
    std::printf("bench tcp_reconnect_max_ms %.0f ms\n", ms.back());
    return 0;
}
