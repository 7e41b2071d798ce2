// The main window and the line overview on one line: ten simulated transmitters at three line
// settings (9600 N81, 19200 E81, 38400 N81) with the line's transmission time and a 5 ms
// turnaround, the simulator in this process. The window is connected to the first, polling at its
// production pace; the overview polls the other nine, each once a second, in the time between.
//   overview_main_period_ratio  the main device's mean poll period (from the frame log: one poll
//                               to the next) with the overview running, against its period alone
#include "bench_rig.h"
#include "line/frame.h"
#include "lineoverview.h"
#include "mainwindow.h"
#include "model/constant.h"
#include "overviewrows.h"

#include <QApplication>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstdio>

namespace {

constexpr int devices = 10;
constexpr int mainId = 1;
// The nine connection sequences of the overview come first.
constexpr int warmUpMs = 12000;
constexpr int windowMs = 20000;

// The mean time from one poll of the main device to the next among the frames from fromMs on.
double meanPeriodMs(const QList<LoggedFrame> &frames, double fromMs)
{
    QVector<double> starts;
    for (const LoggedFrame &frame : frames)
        if (frame.rx && frame.ms >= fromMs && quint8(frame.bytes.at(0)) == mainId &&
            quint8(frame.bytes.at(1)) == Frame::readHolding &&
            qFromBigEndian<quint16>(frame.bytes.constData() + 2) == Constant::tempFloat)
            starts << frame.ms;
    return starts.size() < 2 ? 0 : (starts.last() - starts.first()) / (starts.size() - 1);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    const QVector<int> bauds{9600, 19200, 38400};
    const QVector<int> frames{0, 2, 0};
    QVector<DeviceConfig> configs;
    LineFile::Line line;
    for (int id = 1; id <= devices; ++id) {
        DeviceConfig config = BenchRig::largestProduct();
        config.id = id;
        config.baud = bauds.at((id - 1) % 3);
        config.frame = frames.at((id - 1) % 3);
        configs << config;
        line.devices << ConnectInfo{id, {}, int(Constant::baudRate.indexOf(config.baud)), config.frame};
    }
    SimulatorOptions options;
    options.turnaroundMs = 5;
    BenchRig::SimulatedLine simulated(configs, options);
    if (!simulated.start())
        return 1;
    line.portName = simulated.portPath();
    ConnectInfo main = line.devices.first();
    main.portName = line.portName;

    Main window;
    if (!BenchRig::connectWindow(window, main))
        return 1;
    const double aloneFrom = simulated.nowMs();
    QTest::qWait(windowMs);
    const double alone = meanPeriodMs(simulated.frames(), aloneFrom);

    auto *overview = window.findChild<LineOverview *>();
    overview->watch(line);
    overview->start();
    QTest::qWait(warmUpMs);
    int live = 0;
    for (int row = 1; row < devices; ++row)
        live += overview->rows()->stateText(row) == "live" ? 1 : 0;
    if (live != devices - 1) {
        std::fprintf(stderr, "only %d of %d rows live\n", live, devices - 1);
        return 1;
    }
    const double sharedFrom = simulated.nowMs();
    QTest::qWait(windowMs);
    const double shared = meanPeriodMs(simulated.frames(), sharedFrom);
    overview->stop();
    if (alone <= 0 || shared <= 0) {
        std::fprintf(stderr, "no polls of the main device in the log\n");
        return 1;
    }
    std::printf("main period alone %.1f ms, with the overview %.1f ms\n", alone, shared);
    BenchRig::report("overview_main_period_ratio", std::round(shared / alone * 1000) / 1000, "ratio");
    return 0;
}
