// The adapter pulled and plugged back, as ruvi-sim going away and a new one taking its link:
// the window says the port is lost, waits for it and polls again by itself, with no second
// connection sequence.
#include "e2e_rig.h"
#include "linkhealth.h"
#include "model/constant.h"
#include "words.h"

#include <QAction>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QtTest>

using namespace E2e;

class TestE2eReplug : public QObject
{
    Q_OBJECT

private slots:
    void pollingResumesOnTheSameLink();
    void disconnectWhileWaiting();
};

namespace {

const QStringList deviceLine{"--device", "id=3,type=3,mode=2,temp=21.5,rh=40"};

int unlocksIn(const QList<LoggedFrame> &frames)
{
    int unlocks = 0;
    for (const LoggedFrame &frame : frames)
        if (frame.rx && frame.bytes.size() > 3 && quint8(frame.bytes.at(1)) == Frame::writeMultiple &&
            Words::registerOf(frame.bytes) == Constant::mainFunction)
            ++unlocks;
    return unlocks;
}

} // namespace

void TestE2eReplug::pollingResumesOnTheSameLink()
{
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start(deviceLine, &error), qPrintable(error));
    Main window;
    window.setWorkerTimings(briskPolling());
    window.show();
    connectThroughDialog(window, sim.link(), 3);
    QVERIFY(window.isConnected());
    auto *health = window.findChild<LinkHealth *>();
    QTRY_VERIFY(health->counters().valid > 40);

    QCOMPARE(sim.stop(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().startsWith("Port " + sim.link() + " lost: "), 10000);
    QVERIFY2(window.statusBar()->currentMessage().endsWith("Waiting for it to come back..."),
             qPrintable(window.statusBar()->currentMessage()));
    QTRY_VERIFY_WITH_TIMEOUT(health->isStale(), 10000);

    QVERIFY2(sim.start(deviceLine, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), "Port " + sim.link() + " is back; polling again",
                              20000);
    const int validBefore = health->counters().valid;
    QTRY_VERIFY_WITH_TIMEOUT(!health->isStale(), 10000);
    QTRY_VERIFY(health->counters().valid > validBefore + 5);
    QVERIFY(window.isConnected());
    // It may have been power-cycled with the port: unlocked once and its serial number checked,
    // then polls, with no new connection sequence.
    QTRY_VERIFY(readsAt(readFrameLog(sim.logFile()), 3, Constant::tempFloat) > 5);
    QCOMPARE(unlocksIn(readFrameLog(sim.logFile())), 1);
    QCOMPARE(readsAt(readFrameLog(sim.logFile()), 3, Constant::serialNo), 1);
    QCOMPARE(readsAt(readFrameLog(sim.logFile()), 3, Constant::prodType), 0);
}

void TestE2eReplug::disconnectWhileWaiting()
{
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start(deviceLine, &error), qPrintable(error));
    Main window;
    window.setWorkerTimings(briskPolling());
    connectThroughDialog(window, sim.link(), 3);
    QVERIFY(window.isConnected());
    QCOMPARE(sim.stop(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains(" lost: "), 10000);

    // The worker waits between tries to reopen; Disconnect ends that wait at once.
    QElapsedTimer clock;
    clock.start();
    child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(window.statusBar()->currentMessage(), "Disconnected from device 3 on " + sim.link());
}

QTEST_MAIN(TestE2eReplug)
#include "tst_e2e_replug.moc"
