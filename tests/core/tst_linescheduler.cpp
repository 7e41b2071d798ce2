// The line scheduler: clients on several threads share one port, by whatever name of it each
// was given, their groups never overlap and each runs at its own line settings; a line that
// cannot be opened is reported lost once to its client and not tried again sooner than the
// spacing; the port goes with the last client.
#include "device/linescheduler.h"
#include "device/requests.h"
#include "model/constant.h"
#include "quicksim.h"
#include "simulator.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

class TestLineScheduler : public QObject
{
    Q_OBJECT

private slots:
    void clientsOnThreadsShareTheLine_data();
    void clientsOnThreadsShareTheLine();
    void unopenableLineIsLostOnce();
    void portGoesWithTheLastClient();
};

namespace {

constexpr int groupsPerClient = 40;

RequestTimings quick()
{
    return RequestTimings::allAlike({10, 0, 200});
}

} // namespace

void TestLineScheduler::clientsOnThreadsShareTheLine_data()
{
    // The second client's name for the line: {node} is the pseudo-terminal, {dir}/adapter a
    // symlink to it, as /dev/serial/by-id names an adapter's node.
    QTest::addColumn<QString>("otherName");
    QTest::newRow("one name") << "{node}";
    QTest::newRow("symlink") << "{dir}/adapter";
    QTest::newRow("path with ..") << "{dir}/sub/../adapter";
}

void TestLineScheduler::clientsOnThreadsShareTheLine()
{
    QFETCH(QString, otherName);
    // One device at each of two baud rates: a request only answers at its device's.
    QString error;
    Simulator sim({*parseDeviceConfig("id=1", &error), *parseDeviceConfig("id=2,baud=38400", &error)},
                  QuickSim::options());
    QVERIFY(sim.start(&error));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QFile::link(sim.portPath(), dir.filePath("adapter")));
    otherName.replace("{node}", sim.portPath()).replace("{dir}", dir.path());
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    const auto client = [&](LineClient::Priority priority, int id, const QString &name, int baudIndex) {
        return QThread::create([&, priority, id, name, baudIndex] {
            LineClient line(priority);
            const ConnectInfo info{id, name, baudIndex, 0};
            for (int i = 0; i < groupsPerClient; ++i)
                if (!line.run(info, [&](ModbusLine &on) {
                        most = std::max(most.load(), ++inside);
                        answered += Requests(on, id, quick()).word(Constant::prodType).has_value() ? 1 : 0;
                        --inside;
                    }))
                    ++refused;
        });
    };
    std::unique_ptr<QThread> threads[] = {
        std::unique_ptr<QThread>(client(LineClient::Priority::First, 1, sim.portPath(), 0)),
        std::unique_ptr<QThread>(client(LineClient::Priority::Shared, 2, otherName, 2)),
        std::unique_ptr<QThread>(client(LineClient::Priority::Shared, 1, sim.portPath(), 0))};
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        QVERIFY(thread->wait(30000));
    QCOMPARE(refused.load(), 0);
    QCOMPARE(most.load(), 1);
    QCOMPARE(answered.load(), 3 * groupsPerClient);
}

void TestLineScheduler::unopenableLineIsLostOnce()
{
    LineClient client;
    QSignalSpy lost(&client, &LineClient::lost);
    const ConnectInfo info{1, "/dev/ruvi-no-such-port", 0, 0};
    bool ran = false;
    QString why;
    QVERIFY(!client.run(
        info, [&](ModbusLine &) { ran = true; }, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!client.isUp());
    // Within the spacing it fails at once, with the same reason and nothing said again.
    QElapsedTimer clock;
    clock.start();
    QString again;
    QVERIFY(!client.run(
        info, [&](ModbusLine &) { ran = true; }, &again));
    QVERIFY(clock.elapsed() < LineScheduler::reopenSpacingMs);
    QCOMPARE(again, why);
    QVERIFY(!ran);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().first().toString(), why);
}

void TestLineScheduler::portGoesWithTheLastClient()
{
    QString error;
    Simulator sim({*parseDeviceConfig("id=1", &error)}, QuickSim::options());
    QVERIFY(sim.start());
    const ConnectInfo info{1, sim.portPath(), 0, 0};
    LineClient first;
    LineClient second;
    QVERIFY(first.run(info, {}));
    QVERIFY(second.run(info, {}));
    first.leave();
    QSerialPort other(sim.portPath());
    QVERIFY(!other.open(QIODevice::ReadWrite)); // the second still holds it
    second.leave();
    QVERIFY(other.open(QIODevice::ReadWrite));
}

QTEST_MAIN(TestLineScheduler)
#include "tst_linescheduler.moc"
