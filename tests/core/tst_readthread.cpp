// The polling worker's loop: the poll of each mode, a failed poll, pending requests, and how
// promptly a request or a stop takes effect.

#include "line/frame.h"
#include "model/constant.h"
#include "words.h"
#include "workerrig.h"

#include <QtTest>
#include <atomic>
#include <thread>

using Values::WordOrder;

namespace {

QByteArray request(const char *hexWithoutCrc)
{
    return ScriptedPeer::withCrc(QByteArray::fromHex(hexWithoutCrc));
}

// The measurement block 1024 ... (ABCD) with PPMv and PPMw at 1060, and OUT1, OUT2 at 0 (CDAB).
void fillReadings(RegisterPeer &device)
{
    device.setFloats(Constant::tempFloat, {21.5f, 45.25f, 9.75f, 8.5f, 14.0f, 12.125f, 7.5f, 9.0f, 40.0f},
                     WordOrder::ABCD);
    device.setFloats(Constant::ppmvFloat, {1200.0f, 750.5f}, WordOrder::ABCD);
    device.setFloats(Constant::output1, {12.5f, 3.25f}, WordOrder::CDAB);
}

ReadThread::Timings withPauses(ReadThread::Timings timings, int ms)
{
    timings.delayTime = ms;
    timings.failurePauseMs = ms;
    return timings;
}

} // namespace

class TestReadThread : public QObject
{
    Q_OBJECT

private slots:
    void pollsByMode_data();
    void pollsByMode();
    void failedPollEmitsNothing_data();
    void failedPollEmitsNothing();
    void lastPageOnly();
    void commandAndDataNeverTear();
    void requestEndsThePause();
    void stopRightAfterStartIsKept();
    void stopIsPrompt_data();
    void stopIsPrompt();
};

void TestReadThread::pollsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("reading");
    const QByteArray outputs = request("010300000004");
    QTest::newRow("0: two floats at 1024")
        << 0 << QList<QByteArray>{request("010304000004"), outputs} << "readSignal(21.5 45.25; 12.5 3.25)";
    QTest::newRow("1: three floats") << 1 << QList<QByteArray>{request("010304000006"), outputs}
                                     << "readSignal(21.5 45.25 9.75; 12.5 3.25)";
    QTest::newRow("2: nine floats in one 18-word request")
        << 2 << QList<QByteArray>{request("010304000012"), outputs}
        << "readSignal(21.5 45.25 9.75 8.5 14 12.125 7.5 9 40; 12.5 3.25)";
    QTest::newRow("3: four at 1024, two at 1060")
        << 3 << QList<QByteArray>{request("010304000008"), request("010304240004"), outputs}
        << "readSignal(21.5 45.25 9.75 8.5 1200 750.5; 12.5 3.25)";
    QTest::newRow("4: temperature") << 4 << QList<QByteArray>{request("010304000002"), outputs}
                                    << "readSignal(21.5; 12.5 3.25)";
    QTest::newRow("5: humidity at 1028") << 5 << QList<QByteArray>{request("010304040002"), outputs}
                                         << "readSignal(45.25; 12.5 3.25)";
}

void TestReadThread::pollsByMode()
{
    QFETCH(int, mode);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, reading);
    RegisterPeer line;
    WorkerRig rig;
    fillReadings(line);
    rig.start(fastLine(line), mode);
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.size() >= 2, 5000);
    rig.stop();
    QCOMPARE(rig.events.at(0), reading);
    QCOMPARE(rig.events.at(1), reading);
    QCOMPARE(line.requests().mid(0, requests.size()), requests);
    QCOMPARE(line.requests().mid(requests.size(), requests.size()), requests);
}

void TestReadThread::failedPollEmitsNothing_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("silent");
    QTest::newRow("outputs refused") << Constant::output1 << false;
    QTest::newRow("outputs unanswered") << Constant::output1 << true;
    QTest::newRow("measured values refused") << Constant::tempFloat << false;
}

void TestReadThread::failedPollEmitsNothing()
{
    QFETCH(int, failing);
    QFETCH(bool, silent);
    StdoutCapture output;
    RegisterPeer line;
    WorkerRig rig;
    fillReadings(line);
    silent ? line.silence(failing) : line.refuse(failing);
    rig.start(fastLine(line), Constant::normalMode);
    // Two passes of two reads each.
    QTRY_VERIFY_WITH_TIMEOUT(line.log().size() >= 3, 5000);
    rig.stop();
    QCoreApplication::processEvents();
    QCOMPARE(rig.events, QStringList());
    QCOMPARE(output.diagnostics().mid(0, 2), (QStringList{"readFloat Error", "No emit"}));
    const auto log = line.log();
    const qint64 pause = log.at(2).ms - log.at(1).ms;
    QVERIFY2(pause >= 490 && pause < 5000, qPrintable(QString::number(pause)));
}

void TestReadThread::lastPageOnly()
{
    // Both queued before the worker reaches its page read; a write command marks the pass's end.
    RegisterPeer line;
    WorkerRig rig;
    rig.worker.readStart(false);
    rig.worker.setPage(Constant::configurationPage);
    rig.worker.setPage(Constant::measurementPage);
    rig.worker.setWriteCommand(Constant::filterApply, {1});
    rig.start(fastLine(line), Constant::normalMode);
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.size() >= 2, 5000);
    rig.stop();
    QCOMPARE(rig.events, (QStringList{"measSignal(0, 0)", "writeSignal(Filter, true)"}));
    QCOMPARE(line.requests(), (QList<QByteArray>{Frame::readRequest(1, Constant::ch1_phyQuantity, 1),
                                                 Frame::readRequest(1, Constant::ch2_phyQuantity, 1),
                                                 Frame::writeSingleRequest(1, Constant::ch1_responseLevel, 1)}));
}

void TestReadThread::commandAndDataNeverTear()
{
    // Display mode commands carry values below 1000 and filter commands values from 1000 on;
    // a command that left with the other one's data would show on the line.
    RegisterPeer line;
    WorkerRig rig;
    rig.worker.readStart(false);
    rig.start(fastLine(line), Constant::normalMode);
    std::atomic<bool> going{true};
    auto queue = [&](int command, int base) {
        for (int i = 0; going; ++i)
            rig.worker.setWriteCommand(command, {double(base + i % 1000)});
    };
    std::thread displayModes(queue, Constant::displayModeApply, 0);
    std::thread filters(queue, Constant::filterApply, 1000);
    QTest::qWait(400);
    going = false;
    displayModes.join();
    filters.join();
    rig.stop();

    int writes = 0;
    for (const QByteArray &frame : line.requests()) {
        const int reg = Words::registerOf(frame);
        const int value = Words::at(frame, 4);
        QVERIFY2(reg == Constant::displayMode ? value < 1000 : reg == Constant::ch1_responseLevel && value >= 1000,
                 frame.toHex(' ').constData());
        ++writes;
    }
    QVERIFY2(writes >= 5, qPrintable(QString::number(writes)));
}

void TestReadThread::requestEndsThePause()
{
    // With a pause far longer than the bound, only an early end of the pause meets it.
    RegisterPeer line;
    WorkerRig rig(withPauses(ReadThread::Timings(), 20000));
    fillReadings(line);
    rig.start(fastLine(line), Constant::normalMode);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.events.isEmpty(), 5000);
    QTest::qWait(50);
    const qint64 queued = line.now();
    rig.worker.setWriteCommand(Constant::displayModeApply, {1});
    QTRY_VERIFY_WITH_TIMEOUT(line.requests().size() >= 3, 5000);
    const qint64 latency = line.log().at(2).ms - queued;
    QCOMPARE(line.requests().at(2), Frame::writeSingleRequest(1, Constant::displayMode, 1));
    QVERIFY2(latency < 2000, qPrintable(QString::number(latency)));
}

void TestReadThread::stopRightAfterStartIsKept()
{
    // A close that came before run() began used to be overwritten by run() setting its run
    // flag, and the stop then waited forever.
    RegisterPeer line;
    WorkerRig rig(withPauses(ReadThread::Timings(), 20000));
    fillReadings(line);
    for (int i = 0; i < 20; ++i) {
        rig.start(fastLine(line), Constant::normalMode);
        rig.worker.close();
        rig.thread.quit();
        QVERIFY(rig.thread.wait(5000));
    }
}

void TestReadThread::stopIsPrompt_data()
{
    QTest::addColumn<bool>("deviceAnswers");
    QTest::newRow("during the pause") << true;
    QTest::newRow("during a poll without replies") << false;
}

void TestReadThread::stopIsPrompt()
{
    QFETCH(bool, deviceAnswers);
    RegisterPeer line;
    WorkerRig rig(withPauses(ReadThread::Timings(), 20000));
    fillReadings(line);
    if (!deviceAnswers)
        line.silence(Constant::tempFloat);
    rig.start(fastLine(line), Constant::normalMode);
    QTRY_VERIFY_WITH_TIMEOUT(deviceAnswers ? !rig.events.isEmpty() : !line.log().isEmpty(), 5000);
    QTest::qWait(20);
    QElapsedTimer clock;
    clock.start();
    rig.stop();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // A stop in the middle of a poll leaves its remaining reads unmade.
    QCOMPARE(line.requests().size(), 2 - int(!deviceAnswers));
}

QTEST_GUILESS_MAIN(TestReadThread)
#include "tst_readthread.moc"
