// Device > Line options...: the pause between requests, for transmitters that need rest after a
// reply, against a simulated one that ignores a request sooner than 20 ms after its reply.
#include "connectrig.h"
#include "line/lineoptions.h"
#include "search.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

namespace {

// The pause the window's lines carry, as its scan's line has it.
int pauseInForce(Main &window)
{
    return window.findChild<Search *>()->scanLine().options().pauseMs;
}

} // namespace

class TestLineOptions : public QObject
{
    Q_OBJECT

private slots:
    void restingDeviceNeedsThePause();
    void pauseIsBounded();
    void lateDeviceNeedsTheReplyTimeout();
};

void TestLineOptions::restingDeviceNeedsThePause()
{
    SimulatorOptions options = QuickSim::options();
    options.restMs = 20;
    Simulator sim({ConnectRig::device(3, 2)}, options);
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    // One try a request: a retry would come after the rest and hide what the pause is for.
    ConnectRig::setRetries(*window, 0);

    // With the 3.5-character silence the second request comes too soon.
    window->connect(ConnectRig::lineOf(sim.portPath(), 1));
    QVERIFY(!window->isConnected());
    QCOMPARE(window->statusBar()->currentMessage(), QString("Device can't connect"));

    // The dialog opens with the silence and puts 20 ms in force.
    ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuLineOptions")->trigger(); },
                          [](QWidget *dialog) {
                              auto *pause = child<QSpinBox>(dialog, "spinBoxPause");
                              QCOMPARE(pause->value(), 0);
                              QCOMPARE(pause->text(), QString("Modbus silence (3.5 characters)"));
                              pause->setValue(20);
                              dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                          });
    QCOMPARE(pauseInForce(*window), 20);
    window->connect(ConnectRig::lineOf(sim.portPath(), 1));
    QVERIFY2(window->isConnected(), qPrintable(window->statusBar()->currentMessage()));
}

void TestLineOptions::pauseIsBounded()
{
    QCOMPARE(LineOptions{500}.bounded().pauseMs, LineOptions::maxPauseMs);
    QCOMPARE(LineOptions{-3}.bounded().pauseMs, 0);
    // Cancel keeps the pause in force.
    auto window = ConnectRig::window();
    ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuLineOptions")->trigger(); },
                          [](QWidget *dialog) {
                              child<QSpinBox>(dialog, "spinBoxPause")->setValue(50);
                              dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                          });
    ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuLineOptions")->trigger(); },
                          [](QWidget *dialog) {
                              auto *pause = child<QSpinBox>(dialog, "spinBoxPause");
                              QCOMPARE(pause->value(), 50);
                              QCOMPARE(pause->maximum(), LineOptions::maxPauseMs);
                              pause->setValue(100);
                              dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
                          });
    QCOMPARE(pauseInForce(*window), 50);
}

void TestLineOptions::lateDeviceNeedsTheReplyTimeout()
{
    DeviceConfig late = ConnectRig::device(3, 2);
    late.turnaroundMs = 200;
    Simulator sim({late}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    auto *search = window->findChild<Search *>();
    auto *scanTimeout = child<QSpinBox>(search, "spinBox_replyTimeout");
    QCOMPARE(scanTimeout->text(), QString("Standard (20 ms for a scan)"));

    // 300 ms with a retry on every line, the scan's included.
    ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuLineOptions")->trigger(); },
                          [](QWidget *dialog) {
                              auto *timeout = child<QSpinBox>(dialog, "spinBoxReplyTimeout");
                              QCOMPARE(timeout->text(), QString("Standard (65 ms, 100 ms for floats)"));
                              timeout->setValue(300);
                              child<QSpinBox>(dialog, "spinBoxRetries")->setValue(1);
                              dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                          });
    const LineOptions inForce = search->scanLine().options();
    QCOMPARE(inForce.replyTimeoutMs, 300);
    QCOMPARE(inForce.retries, 1);
    // The scan dialog's reply timeout is the same setting, and its probes wait for it.
    QCOMPARE(scanTimeout->text(), QString("300 ms"));
    QCOMPARE(search->quickScanOptions().turnaroundMs, 300);
    window->connect(ConnectRig::lineOf(sim.portPath(), 1));
    QVERIFY2(window->isConnected(), qPrintable(window->statusBar()->currentMessage()));
}

QTEST_MAIN(TestLineOptions)
#include "tst_lineoptions.moc"
