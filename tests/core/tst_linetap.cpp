// The line tap: every transaction of every port owner reports through it, with the verdict of
// its reply, and the observer is called by one thread at a time.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "line/frame.h"
#include "line/linetap.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "simulator.h"
#include "words.h"
#include "workers/readthread.h"
#include "workers/searchthread.h"

#include <QMutex>
#include <QSerialPort>
#include <QThread>
#include <QtTest>
#include <atomic>

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Frame::Verdict)

namespace {

// Records what the tap reports, and whether two threads ever called it at once.
class Recorder : public LineTap::Observer
{
public:
    explicit Recorder(LineTap &tap) : tap(tap) { tap.setObserver(this); }
    ~Recorder() override { tap.removeObserver(this); }

    void exchanged(const LineTap::Exchange &exchange) override
    {
        if (inside.exchange(true))
            overlapped = true;
        // Long enough that two threads reporting together would meet here.
        QThread::usleep(200);
        {
            QMutexLocker lock(&mutex);
            seen << exchange;
        }
        inside = false;
    }

    QList<LineTap::Exchange> exchanges() const
    {
        QMutexLocker lock(&mutex);
        return seen;
    }

    std::atomic<bool> overlapped{false};

private:
    LineTap &tap;
    std::atomic<bool> inside{false};
    mutable QMutex mutex;
    QList<LineTap::Exchange> seen;
};

DeviceConfig device(int id, int baud = 9600)
{
    DeviceConfig config;
    config.id = id;
    config.baud = baud;
    return config;
}

ConnectInfo lineOf(const Simulator &sim, int id, int baudIndex = 0)
{
    return ConnectInfo{id, sim.portPath(), baudIndex, 0};
}

// Devices 1 and 2, each on a simulated line of its own.
struct TwoLines
{
    Simulator first{QVector<DeviceConfig>{device(1)}, QuickSim::options()};
    Simulator second{QVector<DeviceConfig>{device(2)}, QuickSim::options()};

    bool start() { return first.start() && second.start(); }
};

} // namespace

class TestLineTap : public QObject
{
    Q_OBJECT

private slots:
    void verdictUnderFault_data();
    void verdictUnderFault();
    void everyOwnerReports();
    void oneThreadAtATime();
    void removedObserverIsNotCalled();
    void eachLineHasItsOwn();
};

void TestLineTap::verdictUnderFault_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QList<Frame::Verdict>>("verdicts");
    using V = Frame::Verdict;
    QTest::newRow("none") << Fault::None << QList<V>{V::Valid};
    QTest::newRow("silent") << Fault::Silent << QList<V>{V::NoReply};
    QTest::newRow("exception") << Fault::Exception << QList<V>{V::Exception};
    QTest::newRow("badcrc") << Fault::BadCrc << QList<V>{V::BadCrc};
    QTest::newRow("short") << Fault::Short << QList<V>{V::Incomplete};
    QTest::newRow("split") << Fault::Split << QList<V>{V::Valid};
    // Random bytes: refused for whatever they happen to get wrong first.
    QTest::newRow("garbage") << Fault::Garbage
                             << QList<V>{V::WrongAddress, V::WrongFunction, V::WrongLength, V::BadCrc};
    QTest::newRow("slow") << Fault::Slow << QList<V>{V::NoReply};
}

void TestLineTap::verdictUnderFault()
{
    QFETCH(Fault, fault);
    QFETCH(QList<Frame::Verdict>, verdicts);
    DeviceConfig config = device(1);
    config.fault = fault;
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    LineTap tap;
    Recorder recorder(tap);
    SerialLine line;
    line.line().setTap(&tap);
    LineOptions retried;
    retried.retries = 2;
    line.line().setOptions(retried);
    QVERIFY(line.open(lineOf(sim, 1)));
    Requests requests = line.requests(1, ConnectionSequence::defaultTimings());
    const bool valid = requests.word(Constant::prodType).has_value();

    // A request without an answer goes out again as often as the line's retries say, each
    // sending reported with its number; a late reply between them is drained as such.
    QList<LineTap::Exchange> seen;
    for (const LineTap::Exchange &x : recorder.exchanges()) {
        if (x.request.isEmpty())
            QCOMPARE(x.verdict, Frame::Verdict::LateReply);
        else
            seen << x;
    }
    const bool answered = verdicts.contains(Frame::Verdict::Valid) || verdicts.contains(Frame::Verdict::Exception);
    QCOMPARE(seen.size(), answered ? 1 : 1 + retried.retries);
    for (int retry = 0; retry < seen.size(); ++retry)
        QCOMPARE(seen.at(retry).retry, retry);
    const LineTap::Exchange &e = seen.last();
    QVERIFY2(verdicts.contains(e.verdict), qPrintable(QString::number(int(e.verdict))));
    // The tap's verdict and the one returned with the call never disagree.
    QCOMPARE(valid, e.verdict == Frame::Verdict::Valid);
    QCOMPARE(valid, !requests.lastFailure().has_value());
    if (!valid) {
        QCOMPARE(requests.lastFailure()->reply.verdict, e.verdict);
        QCOMPARE(requests.lastFailure()->reply.bytes, e.reply);
        QCOMPARE(requests.lastFailure()->request, e.request);
    }
    QCOMPARE(e.request, Frame::readRequest(1, Constant::prodType, 1));
    QCOMPARE(e.reply.isEmpty(), e.verdict == Frame::Verdict::NoReply);
    QCOMPARE(e.roundTripUs >= 0, !e.reply.isEmpty());
    QVERIFY(e.roundTripUs < 1000000);
    QCOMPARE(e.baudRate, 9600);
    QVERIFY(qAbs(e.sentMs - QDateTime::currentMSecsSinceEpoch()) < 60000);
    if (e.verdict == Frame::Verdict::Exception)
        QCOMPARE(int(Frame::exceptionCode(e.request, e.reply)), int(Frame::serverDeviceFailure));
    if (e.verdict == Frame::Verdict::Valid) {
        QByteArray typeReply = QByteArray::fromHex("0103020003"); // product type 3
        Frame::appendCrc(typeReply);
        QCOMPARE(e.reply, typeReply);
    }
}

void TestLineTap::everyOwnerReports()
{
    Simulator sim({device(1, 9600)}, QuickSim::options());
    QVERIFY(sim.start());
    LineTap tap;
    Recorder recorder(tap);

    // The connection sequence's port.
    SerialLine line;
    line.line().setTap(&tap);
    QVERIFY(line.open(lineOf(sim, 1)));
    QVERIFY(line.requests(1, ConnectionSequence::defaultTimings()).unlock(AccessCode::defaultCode));
    line.close();

    // The polling worker: a poll, a page read and a write command.
    {
        QThread thread;
        ReadThread worker;
        worker.line().setTap(&tap);
        ReadThread::Timings timings;
        timings.delayTime = 20;
        worker.setTimings(timings);
        worker.setValue(lineOf(sim, 1), Constant::normalMode, true, true, true, Constant::prodM47Curr);
        worker.moveToThread(&thread);
        connect(&thread, &QThread::started, &worker, &ReadThread::run);
        QSignalSpy written(&worker, &ReadThread::writeSignal);
        worker.setPage(Constant::measurementPage);
        worker.setWriteCommand(Constant::displayModeApply, {1});
        thread.start();
        QVERIFY(written.wait(5000));
        worker.close();
        thread.quit();
        QVERIFY(thread.wait(5000));
    }

    // The scan, stopped after its first probes.
    {
        QThread thread;
        SearchThread scan;
        scan.setPort(sim.portPath());
        scan.line().setTap(&tap);
        scan.setPlan(ScanPlan::full({{1, 0, 5}, {1, 0, 50}}));
        scan.moveToThread(&thread);
        connect(&thread, &QThread::started, &scan, &SearchThread::run);
        connect(&scan, &SearchThread::finishThreadSignal, &thread, &QThread::quit, Qt::DirectConnection);
        QSignalSpy found(&scan, &SearchThread::tableSignal);
        thread.start();
        QVERIFY(found.wait(5000));
        scan.close();
        QVERIFY(thread.wait(5000));
    }

    const QList<LineTap::Exchange> seen = recorder.exchanges();
    const auto count = [&](int function, int reg) {
        return std::count_if(seen.begin(), seen.end(), [&](const LineTap::Exchange &e) {
            return quint8(e.request.at(1)) == function && Words::registerOf(e.request) == reg;
        });
    };
    QCOMPARE(count(Frame::writeMultiple, Constant::mainFunction), 1);     // the unlock
    QVERIFY(count(Frame::readHolding, Constant::tempFloat) >= 1);         // a poll
    QVERIFY(count(Frame::readHolding, Constant::ch1_phyQuantity) >= 1);   // the page read
    QCOMPARE(count(Frame::writeSingle, Constant::displayMode), 1);        // the write
    QVERIFY(count(Frame::readHolding, Constant::ch1_upperOutRange) >= 1); // the probes
    QCOMPARE(count(Frame::readHolding, Constant::serialNo), 1);           // the found device
    for (int i = 1; i < seen.size(); ++i)
        QCOMPARE(seen.at(i).sequence, seen.at(i - 1).sequence + 1);
    QCOMPARE(seen.last().sequence, tap.lastSequence());
}

void TestLineTap::oneThreadAtATime()
{
    // Two owners on two lines at once: the connection's port here, the worker's on its thread.
    TwoLines sims;
    QVERIFY(sims.start());
    LineTap tap;
    Recorder recorder(tap);

    QThread thread;
    ReadThread worker;
    worker.line().setTap(&tap);
    ReadThread::Timings timings;
    timings.delayTime = 0;
    worker.setTimings(timings);
    worker.setValue(lineOf(sims.second, 2), Constant::normalMode, true, true, true, Constant::prodM47Curr);
    worker.moveToThread(&thread);
    connect(&thread, &QThread::started, &worker, &ReadThread::run);
    thread.start();

    SerialLine line;
    line.line().setTap(&tap);
    QVERIFY(line.open(lineOf(sims.first, 1)));
    for (int i = 0; i < 100; ++i)
        QVERIFY(line.requests(1, ConnectionSequence::defaultTimings()).word(Constant::prodType));
    worker.close();
    thread.quit();
    QVERIFY(thread.wait(5000));

    const QList<LineTap::Exchange> seen = recorder.exchanges();
    const auto fromWorker = std::count_if(seen.begin(), seen.end(),
                                          [](const LineTap::Exchange &e) { return quint8(e.request.at(0)) == 2; });
    QVERIFY2(fromWorker >= 10, qPrintable(QString::number(fromWorker)));
    QVERIFY(!recorder.overlapped);
}

void TestLineTap::removedObserverIsNotCalled()
{
    Simulator sim({device(1)}, QuickSim::options());
    QVERIFY(sim.start());
    LineTap tap;
    SerialLine line;
    line.line().setTap(&tap);
    QVERIFY(line.open(lineOf(sim, 1)));
    auto earlier = std::make_unique<Recorder>(tap);
    Recorder later(tap);
    // Taking away an observer that was replaced leaves the one in place.
    earlier.reset();
    QVERIFY(line.requests(1, ConnectionSequence::defaultTimings()).word(Constant::prodType));
    QCOMPARE(later.exchanges().size(), 1);
    tap.removeObserver(&later);
    QVERIFY(!tap.observed());
    QVERIFY(line.requests(1, ConnectionSequence::defaultTimings()).word(Constant::prodType));
    QCOMPARE(later.exchanges().size(), 1);
}

void TestLineTap::eachLineHasItsOwn()
{
    // Two lines of one process: each reports to its own tap only, or to none, and keeps its own
    // pause.
    TwoLines sims;
    QVERIFY(sims.start());
    LineTap tap;
    Recorder recorder(tap);
    SerialLine tapped;
    SerialLine untapped;
    tapped.line().setTap(&tap);
    tapped.line().setOptions({30});
    QVERIFY(tapped.open(lineOf(sims.first, 1)));
    QVERIFY(untapped.open(lineOf(sims.second, 2)));
    QVERIFY(untapped.requests(2, ConnectionSequence::defaultTimings()).word(Constant::prodType));
    QVERIFY(tapped.requests(1, ConnectionSequence::defaultTimings()).word(Constant::prodType));
    QVERIFY(untapped.requests(2, ConnectionSequence::defaultTimings()).word(Constant::prodType));

    const QList<LineTap::Exchange> seen = recorder.exchanges();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(quint8(seen.first().request.at(0)), quint8(1));
    QCOMPARE(tapped.line().restMicroseconds(), 30000);
    QCOMPARE(untapped.line().restMicroseconds(), 4011);
    // A pause beyond the bound is held to it.
    untapped.line().setOptions({500});
    QCOMPARE(untapped.line().options().pauseMs, LineOptions::maxPauseMs);
}

QTEST_GUILESS_MAIN(TestLineTap)
#include "tst_linetap.moc"
