// The device scan against the simulator, each device with a 5 ms turnaround and the line's
// transmission time. The quick scan's whole grid (the three transmitters of scripts/run, so
// nearly every probe goes unanswered) is measured once, beside the full scan's fixed waits and
// the floor that the probes' bytes on the line set. Then the time from Search to the row of a
// factory-set transmitter (ID 1, 9600 N81), through the dialog.
#include "bench_rig.h"
#include "model/constant.h"
#include "search.h"
#include "workers/scanplan.h"
#include "workers/searchthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdio>

namespace {

constexpr int turnaroundMs = 5;
constexpr int firstRuns = 5;
constexpr int timeoutMs = 30000;

// The bytes of every probe and of the reply it asks for, on the line at the grid's baud rate
// and parity, one stop bit each: what no allowance could make shorter.
double lineFloorMs(const ScanPlan &plan)
{
    constexpr int requestBytes = 8;
    constexpr int replyBytes = 7;
    double ms = 0;
    for (const ScanPass &pass : plan.passes()) {
        const int bits = pass.setting.parity == QSerialPort::NoParity ? 10 : 11;
        ms += pass.probes() * (requestBytes + replyBytes) * bits * 1000.0 / pass.setting.baudRate;
    }
    return ms;
}

bool quickGrid(double *seconds)
{
    QVector<DeviceConfig> devices(3);
    devices[1].id = 5;
    devices[1].baud = 19200;
    devices[1].frame = 2;
    devices[2].id = 12;
    devices[2].baud = 38400;
    SimulatorOptions options;
    options.turnaroundMs = turnaroundMs;
    options.lineDelay = true;
    Simulator sim(devices, options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return false;
    }
    SearchThread worker;
    worker.setPort(sim.portPath());
    worker.setPlan(ScanPlan::quick(QuickScanOptions{}, ScanSetting{}, std::nullopt));
    QElapsedTimer clock;
    clock.start();
    worker.run();
    *seconds = clock.nsecsElapsed() / 1e9;
    return true;
}

bool firstFactoryDevice(QVector<double> *ms)
{
    BenchRig::SimulatedLine line(DeviceConfig{});
    if (!line.start())
        return false;
    Search dialog;
    dialog.show();
    auto *port = dialog.findChild<QComboBox *>("ComboBox_port");
    auto *search = dialog.findChild<QPushButton *>("pushButton_search");
    auto *table = dialog.findChild<QTableWidget *>("tableWidget");
    port->setEditText(line.info().portName);
    for (int run = 0; run < firstRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        search->click();
        if (!QTest::qWaitFor([&] { return table->rowCount() > 0; }, timeoutMs)) {
            std::fprintf(stderr, "the factory device was not listed\n");
            return false;
        }
        ms->append(clock.nsecsElapsed() / 1e6);
        search->click();
        if (!QTest::qWaitFor([&] { return search->text() == "Search"; }, timeoutMs))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);

    QVector<double> firstMs;
    if (!firstFactoryDevice(&firstMs))
        return 1;
    BenchRig::reportSpread("scan_first_factory", firstMs, "ms");

    double quickS = 0;
    if (!quickGrid(&quickS))
        return 1;
    const ScanPlan quick = ScanPlan::quick(QuickScanOptions{}, ScanSetting{}, std::nullopt);
    const double fullS = ScanPlan::full().silentMs() / 1000.0;
    BenchRig::report("scan_quick_grid_s", quickS, "s");
    BenchRig::report("scan_quick_waits_s", quick.silentMs() / 1000.0, "s");
    BenchRig::report("scan_full_grid_s", fullS, "s");
    BenchRig::report("scan_line_floor_s", lineFloorMs(quick) / 1000.0, "s");
    BenchRig::report("scan_quick_to_full", quickS / fullS, "x");
    return 0;
}
