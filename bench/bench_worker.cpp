// The window's stop of the polling worker and an Apply's way to the device, with the worker's
// production timings, against a simulated transmitter at 9600 baud with its transmission times.
#include "constant.h"
#include "main.h"
#include "simulator.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 20;

// Lets the window run for ms, at a random phase of the worker's one-second pass.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void runAtRandomPhase()
{
    runFor(int(QRandomGenerator::global()->bounded(100, 1300)));
}

void report(const char *name, QVector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("bench %s_median %.1f ms\n", name, ms.at(ms.size() / 2));
    std::printf("bench %s_max %.1f ms\n", name, ms.last());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DeviceConfig device;
    device.type = Constant::prodM47Volt;
    device.mode = Constant::advanceMode; // the longest poll: nine values and the two outputs
    Simulator sim({device});
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Main window;
    window.connect(ConnectInfo{device.id, sim.portPath(), 0, device.frame});
    if (!window.isConnected()) {
        std::fprintf(stderr, "the window did not connect\n");
        return 1;
    }

    // Save record stops the worker before it asks for the file name: the time until it asks.
    QElapsedTimer clock;
    QVector<double> stops;
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) {
        stops << clock.nsecsElapsed() / 1e6;
        return QString();
    });
    const auto save = window.findChild<QAction *>("menuSave_record");
    for (int i = 0; i < rounds; ++i) {
        runAtRandomPhase();
        clock.start();
        save->trigger();
    }
    report("threadStop_while_polling", stops);

    // From the click to the device holding the new filter level (the request has reached it),
    // and on to the window showing the result (the reply has come back and been handled).
    const auto filter = window.findChild<QComboBox *>("comBoxFilter");
    const auto apply = window.findChild<QPushButton *>("btnApplyFilter");
    QVector<double> applies;
    QVector<double> results;
    for (int i = 0; i < rounds; ++i) {
        runAtRandomPhase();
        const int level = (i + 1) % filter->count();
        filter->setCurrentIndex(level);
        window.statusBar()->clearMessage();
        clock.start();
        apply->click();
        while (sim.registerWord(device.id, Constant::ch1_responseLevel) != level && clock.elapsed() < 5000)
            QThread::usleep(200);
        applies << clock.nsecsElapsed() / 1e6;
        while (window.statusBar()->currentMessage().isEmpty() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        results << clock.nsecsElapsed() / 1e6;
    }
    report("apply_to_device", applies);
    report("apply_to_result", results);
    return 0;
}
