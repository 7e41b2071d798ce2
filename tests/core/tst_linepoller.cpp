// The line poller notices a device whose columns changed while it polled (its unit system, its
// mode or an output's quantity set at the device itself): it reads the device again, so that
// what it logs goes under the columns the device has now.
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "simulator.h"
#include "workers/linepoller.h"

#include <QSignalSpy>
#include <QtTest>

class TestLinePoller : public QObject
{
    Q_OBJECT

private slots:
    void readsChangedColumnsAgain_data();
    void readsChangedColumnsAgain();
};

void TestLinePoller::readsChangedColumnsAgain_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::newRow("unit system to imperial") << int(Constant::phyUnit) << 1;
    QTest::newRow("mode") << int(Constant::prodMode) << 0;
    QTest::newRow("OUT2's quantity") << int(Constant::ch2_phyQuantity) << 3;
}

void TestLinePoller::readsChangedColumnsAgain()
{
    QFETCH(int, address);
    QFETCH(int, value);
    DeviceConfig config;
    config.id = 4;
    Simulator sim({config}, QuickSim::options());
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    ConnectInfo device{4, QString(), 0, 0};
    LinePoller poller(sim.portPath(), {device}, AccessCode::defaultCode, 20);
    poller.setShapeCheckMs(100);
    QSignalSpy connected(&poller, &LinePoller::connected);
    QSignalSpy readings(&poller, &LinePoller::reading);
    QVERIFY2(poller.open(&error), qPrintable(error));
    poller.start();
    QTRY_COMPARE(connected.count(), 1);
    const auto first = connected.first().at(1).value<DeviceModel>();
    QTRY_VERIFY(readings.count() >= 10);
    QCOMPARE(connected.count(), 1);

    QVERIFY(sim.registerWord(4, address) != quint16(value));
    QVERIFY(sim.setWord(4, address, quint16(value)));
    QTRY_COMPARE(connected.count(), 2);
    const auto again = connected.at(1).at(1).value<DeviceModel>();
    QVERIFY2(LivePoll::columns(again) != LivePoll::columns(first), qPrintable(LivePoll::columns(again).join(", ")));
    readings.clear();
    QTRY_VERIFY(readings.count() >= 10);
    QCOMPARE(connected.count(), 2);
}

QTEST_GUILESS_MAIN(TestLinePoller)
#include "tst_linepoller.moc"
