#include "line/frame.h"
#include "model/constant.h"
#include "workers/scanplan.h"

#include <QtTest>

namespace {

// "38400 O" for 38400 baud with odd parity.
QString name(const ScanSetting &setting)
{
    const char parity = setting.parity == QSerialPort::NoParity     ? 'N'
                        : setting.parity == QSerialPort::EvenParity ? 'E'
                                                                    : 'O';
    return QString("%1 %2").arg(setting.baudRate).arg(parity);
}

QStringList order(const ScanPlan &plan)
{
    QStringList names;
    for (const ScanPass &pass : plan.passes())
        names.append(name(pass.setting));
    return names;
}

// The full scan's grid in its own order, less the settings named.
QStringList gridWithout(const QStringList &taken)
{
    QStringList names;
    for (const int baudRate : Constant::baudRate)
        for (const char *parity : {"N", "E", "O"}) {
            const QString setting = QString("%1 %2").arg(baudRate).arg(parity);
            if (!taken.contains(setting))
                names.append(setting);
        }
    return names;
}

using Parities = QVector<QSerialPort::Parity>;

} // namespace

class TestScanPlan : public QObject
{
    Q_OBJECT

private slots:
    void quickOrder_data();
    void quickOrder();
    void idRange_data();
    void idRange();
    void waits_data();
    void waits();
    void allowanceIsTheLinesReplyTimeout_data();
    void allowanceIsTheLinesReplyTimeout();
    void fullScanIsTheFixedSweep();
    void quickGridAgainstFullAndLine();
};

void TestScanPlan::quickOrder_data()
{
    QTest::addColumn<int>("baudIndex"); // the dialog's
    QTest::addColumn<int>("frameIndex");
    QTest::addColumn<int>("lastBaudIndex"); // -1: no connection yet
    QTest::addColumn<int>("lastFrameIndex");
    QTest::addColumn<QVector<int>>("baudRates");
    QTest::addColumn<Parities>("parities");
    QTest::addColumn<QStringList>("expected");

    const QVector<int> all = Constant::baudRate;
    const Parities any = scanParities;
    QTest::newRow("factory dialog, no connection yet") << 0 << 0 << -1 << 0 << all << any << gridWithout({});
    QTest::newRow("dialog 38400 O81, last 19200 E82")
        << 2 << 4 << 1 << 3 << all << any
        << QStringList{"38400 O", "19200 E", "9600 N"} + gridWithout({"38400 O", "19200 E", "9600 N"});
    QTest::newRow("dialog N82 is 9600 N, tried once") << 0 << 1 << 0 << 0 << all << any << gridWithout({});
    QTest::newRow("last connection on the dialog's setting")
        << 4 << 2 << 4 << 3 << all << any << QStringList{"115200 E", "9600 N"} + gridWithout({"115200 E", "9600 N"});
    QTest::newRow("dialog's baud rate not chosen")
        << 2 << 0 << -1 << 0 << QVector<int>{9600, 57600} << any
        << QStringList{"9600 N", "9600 E", "9600 O", "57600 N", "57600 E", "57600 O"};
    QTest::newRow("even parity only") << 0 << 0 << 1 << 2 << all << Parities{QSerialPort::EvenParity}
                                      << QStringList{"19200 E", "9600 E", "38400 E", "57600 E", "115200 E"};
    QTest::newRow("no baud rate chosen") << 0 << 0 << -1 << 0 << QVector<int>{} << any << QStringList{};
    QTest::newRow("no parity chosen") << 0 << 0 << -1 << 0 << all << Parities{} << QStringList{};
}

void TestScanPlan::quickOrder()
{
    QFETCH(int, baudIndex);
    QFETCH(int, frameIndex);
    QFETCH(int, lastBaudIndex);
    QFETCH(int, lastFrameIndex);
    QFETCH(QVector<int>, baudRates);
    QFETCH(Parities, parities);
    QuickScanOptions options;
    options.baudRates = baudRates;
    options.parities = parities;
    std::optional<ScanSetting> last;
    if (lastBaudIndex >= 0)
        last = ScanSetting::of(lastBaudIndex, lastFrameIndex);

    const ScanPlan plan = ScanPlan::quick(options, ScanSetting::of(baudIndex, frameIndex), last);
    QTEST(order(plan), "expected");
    for (const ScanPass &pass : plan.passes())
        QCOMPARE(pass.probes(), 247);
}

void TestScanPlan::idRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("all") << 1 << 247 << 1 << 247;
    QTest::newRow("one ID") << 17 << 17 << 17 << 17;
    QTest::newRow("given high to low") << 200 << 10 << 10 << 200;
    QTest::newRow("beyond the addresses") << 0 << 300 << 1 << 247;
}

void TestScanPlan::idRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, low);
    QFETCH(int, high);
    QuickScanOptions options;
    options.firstId = first;
    options.lastId = last;
    const ScanPlan plan = ScanPlan::quick(options, {}, std::nullopt);
    QCOMPARE(plan.passes().size(), 15);
    for (const ScanPass &pass : plan.passes()) {
        QCOMPARE(pass.firstId, low);
        QCOMPARE(pass.lastId, high);
    }
    QCOMPARE(plan.probeCount(), 15 * (high - low + 1));
}

void TestScanPlan::waits_data()
{
    // Request at 10 bits a character (11 with parity), the reply at 11 (12): its device may send
    // two stop bits. Each part rounded up to whole milliseconds.
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("words"); // 1: the probe
    QTest::addColumn<int>("allowance");
    QTest::addColumn<int>("requestMs");
    QTest::addColumn<int>("grantedMs");
    QTest::addColumn<int>("replyMs");
    // 8 x 10 / 9600 = 8.3 ms; 7 x 11 / 9600 = 8.02 ms.
    QTest::newRow("probe 9600 N") << 9600 << int(QSerialPort::NoParity) << 1 << 20 << 9 << 20 << 9;
    // 8 x 11 / 9600 = 9.2 ms; 7 x 12 / 9600 = 8.75 ms.
    QTest::newRow("probe 9600 E") << 9600 << int(QSerialPort::EvenParity) << 1 << 20 << 10 << 20 << 9;
    QTest::newRow("probe 115200 O") << 115200 << int(QSerialPort::OddParity) << 1 << 20 << 1 << 20 << 1;
    // 8 x 10 / 19200 = 4.17 ms; 7 x 11 / 19200 = 4.01 ms.
    QTest::newRow("probe 19200 N, allowance 5") << 19200 << int(QSerialPort::NoParity) << 1 << 5 << 5 << 5 << 5;
    // A model name: 21 x 12 / 9600 = 26.25 ms.
    QTest::newRow("16 bytes of text 9600 E") << 9600 << int(QSerialPort::EvenParity) << 8 << 20 << 10 << 20 << 27;
    // address485: 11 x 11 / 57600 = 2.1 ms.
    QTest::newRow("3 words 57600 N") << 57600 << int(QSerialPort::NoParity) << 3 << 20 << 2 << 20 << 3;
    // The allowance keeps within the line's reply timeout bounds.
    QTest::newRow("allowance below 5 ms") << 115200 << int(QSerialPort::NoParity) << 1 << 1 << 1 << 5 << 1;
    QTest::newRow("allowance above 2000 ms") << 115200 << int(QSerialPort::NoParity) << 1 << 2500 << 1 << 2000 << 1;
}

void TestScanPlan::waits()
{
    QFETCH(int, baudRate);
    QFETCH(int, parity);
    QFETCH(int, words);
    QFETCH(int, allowance);
    QuickScanOptions options;
    options.turnaroundMs = allowance;
    const ScanPlan plan = ScanPlan::quick(options, {}, std::nullopt);
    const ScanSetting setting{baudRate, QSerialPort::Parity(parity)};
    const Timing wait = words == 1 ? plan.probeWait(setting)
                                   : plan.infoWait(setting, Frame::readRequest(5, Constant::modelName, words));
    QTEST(wait.writeWaitMs, "requestMs");
    // The allowance is the turnaround, which a line with a reply timeout of its own replaces.
    QTEST(wait.sleepMs, "grantedMs");
    QTEST(wait.dataWaitMs, "replyMs");
}

void TestScanPlan::allowanceIsTheLinesReplyTimeout_data()
{
    QTest::addColumn<int>("replyTimeoutMs");
    QTest::addColumn<int>("allowance");
    QTest::newRow("standard") << 0 << 20;
    QTest::newRow("300 ms") << 300 << 300;
    QTest::newRow("2000 ms") << 2000 << 2000;
}

void TestScanPlan::allowanceIsTheLinesReplyTimeout()
{
    QFETCH(int, replyTimeoutMs);
    QFETCH(int, allowance);
    LineOptions line;
    line.replyTimeoutMs = replyTimeoutMs;
    const ScanPlan plan = ScanPlan::quick(QuickScanOptions::on(line), {}, std::nullopt);
    const ScanSetting setting{9600, QSerialPort::NoParity};
    const Timing probe = plan.probeTimings(setting).words;
    QVERIFY(probe.probe);
    QCOMPARE(probe.sleepMs, allowance);
    QCOMPARE(plan.infoTimings(setting, 8).words.sleepMs, allowance);
    // Per ID the grid's requests and replies take 122 ms on the line (see quickGridAgainstFullAndLine),
    // and each of its 15 settings adds the allowance.
    QCOMPARE(plan.silentMs(), 247LL * (122 + 15 * allowance));
    // Over a server's line as well.
    QCOMPARE(ScanPlan::idsOnly(QuickScanOptions::on(line), setting).probeWait(setting).sleepMs, allowance);
}

void TestScanPlan::fullScanIsTheFixedSweep()
{
    const ScanPlan plan = ScanPlan::full();
    QCOMPARE(order(plan), gridWithout({}));
    QCOMPARE(plan.probeCount(), 3705);
    QVERIFY(!plan.stopsAtFirst());
    for (const ScanPass &pass : plan.passes()) {
        QCOMPARE(pass.firstId, 1);
        QCOMPARE(pass.lastId, 247);
        const Timing probe = plan.probeWait(pass.setting);
        const Timing info = plan.infoWait(pass.setting, Frame::readRequest(1, Constant::serialNo, 8));
        for (const Timing &t : {probe, info}) {
            QCOMPARE(t.writeWaitMs, 10);
            QCOMPARE(t.sleepMs, 80);
            QCOMPARE(t.dataWaitMs, 50);
        }
    }
    QCOMPARE(plan.silentMs(), 3705LL * 140);
}

void TestScanPlan::quickGridAgainstFullAndLine()
{
    // An empty line, the whole grid with the default allowance: per ID, N + E + O at 9600 baud
    // 38 + 39 + 39 ms, at 19200 3 x 30, at 38400 3 x 26, at 57600 3 x 24, at 115200 3 x 22:
    // 422 ms, 1.7 minutes for 247 IDs, and at most a quarter of the full scan.
    const ScanPlan quick = ScanPlan::quick(QuickScanOptions{}, {}, std::nullopt);
    QCOMPARE(quick.probeCount(), 3705);
    QVERIFY(!quick.stopsAtFirst());
    QCOMPARE(quick.silentMs(), 247LL * 422);
    QVERIFY(quick.silentMs() * 4 <= ScanPlan::full().silentMs());

    QuickScanOptions stopping;
    stopping.stopAtFirst = true;
    QVERIFY(ScanPlan::quick(stopping, {}, std::nullopt).stopsAtFirst());
}

QTEST_GUILESS_MAIN(TestScanPlan)
#include "tst_scanplan.moc"
