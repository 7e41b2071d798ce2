// The line overview's poller keeping a line busy, and the window's cost: 32 simulated
// transmitters at 115200 baud, N81, the simulator in this process with the line's transmission
// time and a 2 ms turnaround.
//   overview_line_utilisation_percent  the floor of the valid transactions in a 10 s window
//                                      against the window (BenchRig::lineUse), the poller on its
//                                      thread polling back to back
//   overview_gui_cpu_percent           the window's thread's CPU time over 10 s against those
//                                      10 s, the window showing 32 rows updating once a second
#include "bench_rig.h"
#include "lineoverview.h"
#include "model/accesscode.h"
#include "overviewrows.h"
#include "workers/linepollthread.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int devices = 32;
constexpr int baudRate = 115200;
constexpr int baudIndex = 4;
constexpr int turnaroundMs = 2;
// 32 connection sequences come first.
constexpr int warmUpMs = 8000;
constexpr double windowMs = 10000;
constexpr double tailMs = 500;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    QVector<DeviceConfig> configs;
    LineFile::Line line;
    for (int id = 1; id <= devices; ++id) {
        DeviceConfig config = BenchRig::largestProduct();
        config.id = id;
        config.baud = baudRate;
        configs << config;
        line.devices << ConnectInfo{id, {}, baudIndex, 0};
    }
    SimulatorOptions options;
    options.turnaroundMs = turnaroundMs;
    BenchRig::SimulatedLine simulated(configs, options);
    if (!simulated.start())
        return 1;
    line.portName = simulated.portPath();

    {
        LinePollThread poller;
        poller.start(line.portName, line.devices, AccessCode::defaultCode, 0);
        QTest::qWait(int(warmUpMs + windowMs + tailMs));
        poller.stop();
    }
    const BenchRig::LineUse use = BenchRig::lineUse(simulated.frames(), baudRate, windowMs, tailMs);
    BenchRig::report("overview_line_utilisation_percent", std::round(use.floorMs / windowMs * 1000) / 10, "percent");

    LineOverview overview;
    overview.watch(line);
    overview.show();
    overview.start();
    QTest::qWait(warmUpMs);
    int live = 0;
    for (int row = 0; row < devices; ++row)
        live += overview.rows()->stateText(row) == "live" ? 1 : 0;
    if (live != devices) {
        std::fprintf(stderr, "only %d of %d rows live\n", live, devices);
        return 1;
    }
    const double cpuBefore = threadCpuMs();
    QTest::qWait(int(windowMs));
    const double cpuMs = threadCpuMs() - cpuBefore;
    overview.stop();
    BenchRig::report("overview_gui_cpu_percent", std::round(cpuMs / windowMs * 1000) / 10, "percent");
    return 0;
}
