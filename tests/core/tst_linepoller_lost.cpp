// The line poller's view of a device: a failed poll keeps the connection, a device silent beyond
// the stale time is lost and taken back by its unlock and serial number, another transmitter in
// its place gets a connection sequence of its own.
#include "device/rejoin.h"
#include "factorysettings.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "registerpeer.h"
#include "simulator.h"
#include "workers/linepoller.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QVector<quint16> textWords(const QByteArray &text)
{
    const QByteArray bytes = text.leftJustified(16, '\0');
    QVector<quint16> words;
    for (int i = 0; i < 16; i += 2)
        words.append(quint16((quint8(bytes[i]) << 8) | quint8(bytes[i + 1])));
    return words;
}

} // namespace

class TestLinePollerLost : public QObject
{
    Q_OBJECT

private slots:
    void failedPollKeepsTheConnection();
    void lostDeviceIsTakenBack_data();
    void lostDeviceIsTakenBack();
};

void TestLinePollerLost::failedPollKeepsTheConnection()
{
    // Once connected, every fifth reply lost and no retries: polls fail now and then, never for
    // the stale time.
    Simulator sim({DeviceConfig()}, QuickSim::options());
    QVERIFY(sim.start());
    LinePoller poller(sim.portPath(), {ConnectInfo{1, {}, 0, 0}}, AccessCode::defaultCode, 100);
    QSignalSpy connected(&poller, &LinePoller::connected);
    QSignalSpy lost(&poller, &LinePoller::lost);
    QSignalSpy answering(&poller, &LinePoller::answering);
    QString error;
    QVERIFY2(poller.open(&error), qPrintable(error));
    poller.start();
    QTRY_COMPARE(connected.size(), 1);
    QVERIFY(sim.setFault(1, Fault::Silent, 5));
    QTRY_VERIFY_WITH_TIMEOUT(answering.size() >= 2, 10000);
    QVERIFY(lost.size() >= 2);
    QCOMPARE(connected.size(), 1);
}

void TestLinePollerLost::lostDeviceIsTakenBack_data()
{
    QTest::addColumn<QByteArray>("serialAfter");
    QTest::newRow("the same device") << QByteArray("RV24030001");
    QTest::newRow("another device at its ID") << QByteArray("RV99999999");
}

void TestLinePollerLost::lostDeviceIsTakenBack()
{
    QFETCH(QByteArray, serialAfter);
    DeviceConfig config;
    config.serial = "RV24030001";
    RegisterPeer peer(1, factoryRegisters(config));
    LinePoller poller(peer.port(), {peer.info(0)}, AccessCode::defaultCode, 100);
    QSignalSpy connected(&poller, &LinePoller::connected);
    QSignalSpy reading(&poller, &LinePoller::reading);
    QSignalSpy answering(&poller, &LinePoller::answering);
    QString error;
    QVERIFY2(poller.open(&error), qPrintable(error));
    poller.start();
    QTRY_VERIFY(reading.size() >= 2);

    peer.silenceRequests(peer.requests().size() + 1, 1000000);
    QTest::qWait(Rejoin::lostAfterMs + 500);
    peer.setWords(Constant::serialNo, textWords(serialAfter));
    const int before = peer.requests().size();
    peer.silenceRequests(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(reading.size() >= 4 && answering.size() + connected.size() >= 2, 15000);

    // Its first request after the silence is the unlock, then its serial number is read.
    const QList<QByteArray> after = peer.requests().mid(before);
    const auto answered = std::find_if(after.begin(), after.end(), [](const QByteArray &r) {
        return quint8(r.at(1)) == 0x10 && ((quint8(r.at(2)) << 8) | quint8(r.at(3))) == Constant::mainFunction;
    });
    QVERIFY(answered != after.end());
    QCOMPARE((quint8(answered[1].at(2)) << 8) | quint8(answered[1].at(3)), Constant::serialNo);
    const bool same = serialAfter == "RV24030001";
    QCOMPARE(connected.size(), same ? 1 : 2);
    QCOMPARE(answering.size(), same ? 1 : 0);
    if (!same)
        QCOMPARE(connected.last().at(1).value<DeviceModel>().info.serialNo, QString(serialAfter));
}

QTEST_MAIN(TestLinePollerLost)
#include "tst_linepoller_lost.moc"
