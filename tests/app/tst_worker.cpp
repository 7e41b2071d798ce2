// The window's control of the polling worker: Disconnect and Exit stop it promptly, and a page
// change queues that page's read.

#include "connectrig.h"
#include "liverig.h"
#include "model/constant.h"
#include "quiet.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using LiveRig::child;

class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    void stopIsPrompt_data();
    void stopIsPrompt();
    void secondStopReturnsAtOnce();
    void pageChangeReadsThePage_data();
    void pageChangeReadsThePage();
    void quickSwitchesReadTheLastPage();
};

namespace {

// The production pause between polls, with short transactions: a stop that waited out the pause
// would take about a second, one that ends it takes about a transaction (about 50 ms here).
ReadThread::Timings longPause()
{
    ReadThread::Timings timings = TestTimings::worker();
    timings.delayTime = 1000;
    return timings;
}

constexpr qint64 stopBoundMs = 600;

// Requests stop coming: the frame log falls still for longer than a polling pass with its
// pause, with at most the one request that was on its way when the worker stopped.
bool quietAfter(const LiveRig::Connected &rig, int stoppedAt)
{
    const auto requests = [&rig] { return int(rig.requests().size()); };
    return Quiet::fallsFor(requests, 1500) && requests() <= stoppedAt + 1;
}

} // namespace

void TestWorker::stopIsPrompt_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Device > Disconnect") << "MenuDisconnect";
    QTest::newRow("Function > Exit") << "MenuExit";
}

void TestWorker::stopIsPrompt()
{
    QFETCH(QString, action);
    LiveRig::Connected rig(LiveRig::device(3, 0), longPause());
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    window.show();
    const auto temperature = child<QLabel>(&window, "labelMeasureValue_1");
    // A reading has come, so the worker is in its pause.
    QTRY_COMPARE(temperature->text(), QString("21.50"));

    QElapsedTimer clock;
    clock.start();
    // Exit asks about the rows not yet saved, once the worker has stopped.
    const QStringList boxes =
        LiveRig::modalsOpenedBy([&] { child<QAction>(&window, qPrintable(action))->trigger(); }, "Discard");
    const qint64 elapsed = clock.elapsed();
    const int stoppedAt = rig.requests().size();
    QVERIFY2(elapsed < stopBoundMs, qPrintable(QString("%1 ms").arg(elapsed)));
    if (action == "MenuDisconnect") {
        QVERIFY(!window.isConnected());
        QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1"));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    } else {
        QVERIFY(!window.isVisible());
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith("Unsaved record: "), qPrintable(boxes[0]));
    }
    QVERIFY(quietAfter(rig, stoppedAt));
    // Nothing is cleared.
    QCOMPARE(temperature->text(), QString("21.50"));
    QVERIFY(!temperature->isHidden());
}

void TestWorker::secondStopReturnsAtOnce()
{
    LiveRig::Connected rig(LiveRig::device(3, 0), longPause());
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    rig.window().show();
    LiveRig::modalsOpenedBy([&] { child<QAction>(&rig.window(), "MenuExit")->trigger(); }, "Discard");
    QVERIFY(!rig.window().isVisible());
    const int stoppedAt = rig.requests().size();
    // As from the application's aboutToQuit after Exit.
    QElapsedTimer clock;
    clock.start();
    rig.window().allClose();
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    QVERIFY(quietAfter(rig, stoppedAt));
}

void TestWorker::pageChangeReadsThePage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("reg"); // the page read's first register; -1: the page reads nothing
    QTest::newRow("Configuration") << 0 << 1 << Constant::displayMode;
    QTest::newRow("Display") << 0 << 2 << Constant::out3Type;
    QTest::newRow("back to Measurement") << 3 << 0 << Constant::ch1_phyQuantity;
    QTest::newRow("Device Info") << 0 << 3 << -1;
}

void TestWorker::pageChangeReadsThePage()
{
    QFETCH(int, from);
    QFETCH(int, page);
    QFETCH(int, reg);
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    const auto tabs = child<QTabWidget>(&rig.window(), "tabWidget");
    tabs->setCurrentIndex(from);
    QTest::qWait(100);

    const QVector<int> pageRegisters{Constant::displayMode, Constant::out3Type, Constant::ch1_phyQuantity};
    QVector<int> before;
    for (int r : pageRegisters)
        before << rig.readsAt(r);
    tabs->setCurrentIndex(page);
    if (reg >= 0) {
        QTRY_VERIFY(rig.readsAt(reg) > before[pageRegisters.indexOf(reg)]);
    } else {
        QTest::qWait(300);
        for (int i = 0; i < pageRegisters.size(); ++i)
            QCOMPARE(rig.readsAt(pageRegisters[i]), before[i]);
    }
}

void TestWorker::quickSwitchesReadTheLastPage()
{
    // A silent device keeps the worker in its transactions, so both switches come while the
    // first is still pending: a poll's transactions last a second each, a page read's are short.
    ReadThread::Timings timings = TestTimings::worker();
    timings.readFloat.dataWaitMs = 1000;
    timings.failurePauseMs = 0;
    LiveRig::Connected rig(LiveRig::device(3, 0), timings);
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    // One try a request, so that a transaction lasts the second the waits say.
    ConnectRig::setRetries(rig.window(), 0);
    rig.simulator().setFault(rig.id(), Fault::Silent);
    QTest::qWait(100);
    const int configurationReads = rig.readsAt(Constant::displayMode);
    const int displayReads = rig.readsAt(Constant::ch1_phyQuantity);

    const auto tabs = child<QTabWidget>(&rig.window(), "tabWidget");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(2);
    QTRY_COMPARE_WITH_TIMEOUT(rig.readsAt(Constant::ch1_phyQuantity), displayReads + 1, 10000);
    QTest::qWait(200);
    QCOMPARE(rig.readsAt(Constant::displayMode), configurationReads);
    QCOMPARE(rig.readsAt(Constant::ch1_phyQuantity), displayReads + 1);
}

QTEST_MAIN(TestWorker)
#include "tst_worker.moc"
