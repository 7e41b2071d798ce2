#include "framelog.h"
#include "line/frame.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "quicksim.h"
#include "scriptedpeer.h"
#include "simulator.h"
#include "words.h"
#include "workers/searchthread.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <utility>

using Piece = ScriptedPeer::Piece;

namespace {

// A peer on the same machine answers within a millisecond when the machine is idle, but a loaded
// one can keep it from running for tens of milliseconds: the waits leave room for that. A silent
// ID costs the whole probe wait, so the tests keep silent IDs few.
constexpr ScanTimings loadTolerantTimings{{10, 0, 100}, {10, 0, 1000}};

// A transmitter as the scripted peer plays it: the ID it answers at and what it stores.
struct ScriptedDevice
{
    int id = 1;
    QByteArray settings = QByteArray::fromHex("000100000000"); // address485 block
    QByteArray model = QByteArray("HTX-40").leftJustified(16, '\0');
    QByteArray serialNo = QByteArray("SN0001").leftJustified(16, '\0');
    bool probeException = false;
    bool modelSilent = false;
};

QList<Piece> answer(const QList<ScriptedDevice> &devices, const QByteArray &request)
{
    const int id = quint8(request.at(0));
    const int reg = Words::registerOf(request);
    for (const ScriptedDevice &device : devices) {
        if (device.id != id)
            continue;
        if (reg == Constant::ch1_upperOutRange && device.probeException)
            return {{0, ScriptedPeer::withCrc(QByteArray::fromHex("0183") + char(2))}};
        if (reg == Constant::ch1_upperOutRange)
            return {{0, ScriptedPeer::readReply(id, QByteArray::fromHex("0004"))}};
        if (reg == Constant::address485)
            return {{0, ScriptedPeer::readReply(id, device.settings)}};
        if (reg == Constant::modelName && !device.modelSilent)
            return {{0, ScriptedPeer::readReply(id, device.model)}};
        if (reg == Constant::serialNo)
            return {{0, ScriptedPeer::readReply(id, device.serialNo)}};
    }
    return {};
}

// Collects what the code under test prints on standard output.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        file.open();
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }

    QString text()
    {
        restore();
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

// Runs a scan on the test's thread and keeps every signal in the order emitted.
class Scan : public QObject
{
public:
    explicit Scan(const QString &portName)
    {
        worker.setPort(portName);
        worker.setPlan(ScanPlan::full(loadTolerantTimings));
        connect(&worker, &SearchThread::progressSignal, this, [this](int percent) { progress.append(percent); });
        connect(&worker, &SearchThread::tableSignal, this, [this](const SearchResult &record) {
            records.append(record);
            events.append("table");
            if (stopOnRecord)
                worker.close();
        });
        connect(&worker, &SearchThread::errorSignal, this, [this] { events.append("error"); });
        connect(&worker, &SearchThread::finishSignal, this, [this] { events.append("finish"); });
        connect(&worker, &SearchThread::finishThreadSignal, this, [this] { events.append("finishThread"); });
    }

    void run() { worker.run(); }

    SearchThread worker;
    bool stopOnRecord = false;
    QVector<int> progress;
    QList<SearchResult> records;
    QStringList events;
};

int requestId(const QByteArray &request)
{
    return quint8(request.at(0));
}

QString parityName(QSerialPort::Parity parity)
{
    return parity == QSerialPort::NoParity ? "N" : parity == QSerialPort::EvenParity ? "E" : "O";
}

bool isProbe(const LoggedFrame &frame)
{
    return frame.rx && frame.bytes.size() == 8 && frame.bytes.mid(1, 5) == QByteArray::fromHex("03005A0001");
}

} // namespace

class TestSearchThread : public QObject
{
    Q_OBJECT

private slots:
    void wholeScanOfSimulatedLine();
    void record_data();
    void record();
    void exceptionToProbeIsNoDevice();
    void failedReadIsReportedOnceAndSkipped();
    void stopWhileReadingDeviceReportsIt();
    void unopenablePortThenGoodPort();
    void quickScanOptions_data();
    void quickScanOptions();
    void factoryDeviceFoundAtFirstProbe();
    void turnaroundInsideAllowanceOnly();
};

void TestSearchThread::wholeScanOfSimulatedLine()
{
    // A pseudo-terminal carries no parity, so each device answers in all three parity passes
    // of its baud rate. Every other ID refuses the probe with an exception, so that a probe ends
    // at its reply and not at the wait's end; only device 40 stays silent.
    QVector<DeviceConfig> devices(5);
    devices[0].id = 5;
    devices[0].model = "HTX-40";
    devices[0].serial = "A-0005";
    devices[1].id = 12;
    devices[1].baud = 38400;
    devices[1].frame = 4;
    devices[1].model = "ABCDEFGHIJKLMNOP";
    devices[1].serial = "A-0012";
    devices[2].id = 247;
    devices[2].baud = 115200;
    devices[2].frame = 3;
    devices[2].model = "MT62";
    devices[2].serial = "A-0247";
    devices[3].id = 30;
    devices[3].baud = 19200;
    devices[3].fault = Fault::Exception;
    devices[4].id = 40;
    devices[4].baud = 57600;
    devices[4].fault = Fault::Silent;
    const QVector<DeviceConfig> named = devices;
    for (const int baud : Constant::baudRate)
        for (int id = DeviceId::first; id <= DeviceId::last; ++id) {
            const auto taken = [&](const DeviceConfig &d) { return d.id == id && d.baud == baud; };
            if (std::none_of(named.cbegin(), named.cend(), taken)) {
                DeviceConfig refusing;
                refusing.id = id;
                refusing.baud = baud;
                refusing.fault = Fault::Exception;
                devices.append(refusing);
            }
        }
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    Simulator simulator(devices, options);
    QString error;
    QVERIFY2(simulator.start(&error), qPrintable(error));

    Scan scan(simulator.portPath());
    QVector<int> foundAtProbe;
    connect(&scan.worker, &SearchThread::tableSignal, this, [&] { foundAtProbe.append(scan.progress.size()); });
    QElapsedTimer clock;
    clock.start();
    scan.run();
    qInfo("whole scan: %lld ms", clock.elapsed());

    QStringList rows;
    for (const SearchResult &r : std::as_const(scan.records))
        rows.append(QString("%1 %2 %3 %4 %5")
                        .arg(r.address)
                        .arg(r.baudRateIndex)
                        .arg(r.dataFrameIndex)
                        .arg(r.model, r.serialNo));
    const QStringList first{"5 0 0 HTX-40 A-0005"}, second{"12 2 4 ABCDEFGHIJKLMNOP A-0012"},
        third{"247 4 3 MT62 A-0247"};
    QCOMPARE(rows, first + first + first + second + second + second + third + third + third);
    QCOMPARE(foundAtProbe, (QVector<int>{5, 252, 499, 1494, 1741, 1988, 3211, 3458, 3705}));
    QCOMPARE(scan.events.mid(scan.events.size() - 2), (QStringList{"finish", "finishThread"}));

    QCOMPARE(scan.progress.size(), SearchThread::probesPerScan);
    QVERIFY(std::is_sorted(scan.progress.cbegin(), scan.progress.cend()));
    // Percent after probe n sits at index n - 1.
    QCOMPARE(scan.progress.at(36), 0);
    QCOMPARE(scan.progress.at(37), 1);
    QCOMPARE(scan.progress.at(740), 20);
    QCOMPARE(scan.progress.at(3666), 98);
    QCOMPARE(scan.progress.at(3667), 99);
    QCOMPARE(scan.progress.at(3703), 99);
    QCOMPARE(scan.progress.last(), 100);

    // The probes the line carried, by the baud rate it ran at, each pass with IDs 1 to 247.
    QFile log(options.logPath);
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<int, int> probesAtBaud;
    QVector<int> probeIds;
    while (!log.atEnd()) {
        const QStringList fields = QString::fromLatin1(log.readLine()).simplified().split(' ');
        if (fields.size() == 11 && fields.at(1) == "rx" && fields.mid(4, 5).join(' ') == "03 00 5A 00 01") {
            ++probesAtBaud[fields.at(2).toInt()];
            probeIds.append(fields.at(3).toInt(nullptr, 16));
        }
    }
    QCOMPARE(probesAtBaud.keys(), QList<int>(Constant::baudRate.cbegin(), Constant::baudRate.cend()));
    for (const int count : std::as_const(probesAtBaud))
        QCOMPARE(count, 741);
    for (int n = 0; n < probeIds.size(); ++n)
        QCOMPARE(probeIds.at(n), n % 247 + 1);
}

void TestSearchThread::record_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("baudRateIndex");
    QTest::addColumn<int>("dataFrameIndex");
    QTest::addColumn<QString>("modelName");
    QTest::newRow("address 5, 19200, E81") << QByteArray::fromHex("000500010002")
                                           << QByteArray("HTX-40").leftJustified(16, '\0') << 5 << 1 << 2 << "HTX-40";
    QTest::newRow("stored address differs from ID")
        << QByteArray::fromHex("002A00000000") << QByteArray("A").leftJustified(16, '\0') << 42 << 0 << 0 << "A";
    QTest::newRow("high bytes: 01 02 is 258")
        << QByteArray::fromHex("010201030104") << QByteArray(16, 'M') << 258 << 259 << 260 << "MMMMMMMMMMMMMMMM";
    QTest::newRow("empty model") << QByteArray::fromHex("000300040005")
                                 << QByteArray("\0HIDDEN", 7).leftJustified(16, 'x') << 3 << 4 << 5 << "";
}

void TestSearchThread::record()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, model);
    ScriptedDevice device;
    device.id = 3;
    device.settings = settings;
    device.model = model;
    device.serialNo = QByteArray("2024-0815-ABCDEF");
    ScriptedPeer peer([&](const QByteArray &request) { return answer({device}, request); });
    Scan scan(peer.port());
    scan.stopOnRecord = true;
    scan.run();

    QCOMPARE(scan.records.size(), 1);
    const SearchResult &record = scan.records.first();
    QTEST(record.address, "address");
    QTEST(record.baudRateIndex, "baudRateIndex");
    QTEST(record.dataFrameIndex, "dataFrameIndex");
    QTEST(record.model, "modelName");
    QCOMPARE(record.serialNo, QString("2024-0815-ABCDEF"));
    QCOMPARE(scan.events, (QStringList{"table", "finish", "finishThread"}));
}

void TestSearchThread::exceptionToProbeIsNoDevice()
{
    ScriptedDevice refusing;
    refusing.id = 1;
    refusing.probeException = true;
    ScriptedDevice good;
    good.id = 2;
    ScriptedPeer peer([&](const QByteArray &request) { return answer({refusing, good}, request); });
    Scan scan(peer.port());
    scan.stopOnRecord = true;
    scan.run();

    QCOMPARE(scan.records.size(), 1);
    const QList<QByteArray> requests = peer.requests();
    QCOMPARE(requests.size(), 2 + 3);
    QCOMPARE(requestId(requests.at(1)), 2);
}

void TestSearchThread::failedReadIsReportedOnceAndSkipped()
{
    ScriptedDevice mute;
    mute.id = 1;
    mute.modelSilent = true;
    ScriptedDevice good;
    good.id = 4;
    good.settings = QByteArray::fromHex("000400000000");
    ScriptedPeer peer([&](const QByteArray &request) { return answer({mute, good}, request); });
    Scan scan(peer.port());
    scan.stopOnRecord = true;
    StdoutCapture out;
    scan.run();

    QCOMPARE(out.text(), QString("search error\n"));
    QCOMPARE(scan.records.size(), 1);
    QCOMPARE(scan.records.first().address, 4);
    // The mute device's serial number was still asked for.
    QCOMPARE(peer.requests().size(), 4 + 3 + 3);
}

void TestSearchThread::stopWhileReadingDeviceReportsIt()
{
    ScriptedDevice device;
    device.id = 2;
    SearchThread *worker = nullptr;
    ScriptedPeer peer([&](const QByteArray &request) {
        // Stop pressed on another thread while the found device's model is read.
        if (quint8(request.at(3)) == Constant::modelName)
            worker->close();
        return answer({device}, request);
    });
    Scan scan(peer.port());
    worker = &scan.worker;
    scan.run();

    QCOMPARE(scan.records.size(), 1);
    QCOMPARE(scan.events, (QStringList{"table", "finish", "finishThread"}));
    QCOMPARE(scan.progress, (QVector<int>{0, 0}));
    QCOMPARE(peer.requests().size(), 2 + 3);
    // The scan let go of its port: another may open it.
    QSerialPort after(peer.port());
    QVERIFY(after.open(QIODevice::ReadWrite));
}

void TestSearchThread::unopenablePortThenGoodPort()
{
    Scan scan("/dev/ruvi-no-such-port");
    scan.run();
    QCOMPARE(scan.events, (QStringList{"error", "finish", "finishThread"}));
    QVERIFY(scan.progress.isEmpty());

    ScriptedDevice device;
    device.id = 1;
    ScriptedPeer peer([&](const QByteArray &request) { return answer({device}, request); });
    scan.events.clear();
    scan.worker.setPort(peer.port());
    scan.stopOnRecord = true;
    scan.run();
    QCOMPARE(scan.events, (QStringList{"table", "finish", "finishThread"}));
    QCOMPARE(scan.progress, QVector<int>{0});
}

void TestSearchThread::quickScanOptions_data()
{
    // On the line: ID 2 and ID 4 at 9600 baud, ID 4 at 57600 as well.
    QTest::addColumn<int>("firstId");
    QTest::addColumn<int>("lastId");
    QTest::addColumn<QVector<int>>("baudRates");
    QTest::addColumn<QString>("parities");
    QTest::addColumn<bool>("stopAtFirst");
    QTest::addColumn<QStringList>("probes"); // baud rate, parity and ID of each
    QTest::addColumn<QVector<int>>("found");
    QTest::newRow("IDs 3 to 5, 9600 N") << 3 << 5 << QVector<int>{9600} << "N" << false
                                        << QStringList{"9600 N 3", "9600 N 4", "9600 N 5"} << QVector<int>{4};
    // A pseudo-terminal drops parity, so the device at 57600 answers in both passes.
    QTest::newRow("19200 and 57600, E and O, IDs 3 to 4")
        << 3 << 4 << QVector<int>{19200, 57600} << "EO" << false
        << QStringList{"19200 E 3", "19200 E 4", "19200 O 3", "19200 O 4",
                       "57600 E 3", "57600 E 4", "57600 O 3", "57600 O 4"}
        << QVector<int>{4, 4};
    QTest::newRow("stop at the first device")
        << 1 << 5 << QVector<int>{9600} << "NEO" << true << QStringList{"9600 N 1", "9600 N 2"} << QVector<int>{2};
    QTest::newRow("IDs 4 to 2, 9600 O") << 4 << 2 << QVector<int>{9600} << "O" << false
                                        << QStringList{"9600 O 2", "9600 O 3", "9600 O 4"} << QVector<int>{2, 4};
}

void TestSearchThread::quickScanOptions()
{
    QFETCH(int, firstId);
    QFETCH(int, lastId);
    QFETCH(QVector<int>, baudRates);
    QFETCH(QString, parities);
    QFETCH(bool, stopAtFirst);
    QVector<DeviceConfig> devices(3);
    devices[0].id = 2;
    devices[1].id = 4;
    devices[2].id = 4;
    devices[2].baud = 57600;
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    Simulator simulator(devices, options);
    QString error;
    QVERIFY2(simulator.start(&error), qPrintable(error));

    QuickScanOptions quick;
    quick.firstId = firstId;
    quick.lastId = lastId;
    quick.baudRates = baudRates;
    quick.parities.clear();
    for (const QSerialPort::Parity parity : scanParities)
        if (parities.contains(parityName(parity)))
            quick.parities.append(parity);
    quick.stopAtFirst = stopAtFirst;
    const ScanPlan plan = ScanPlan::quick(quick, ScanSetting{}, std::nullopt);
    Scan scan(simulator.portPath());
    scan.worker.setPlan(plan);
    // The setting the scan said it tried as each probe began; the frame log below shows the
    // baud rate it went out at (a pseudo-terminal may refuse a parity, so that is not read back).
    QStringList portSettings;
    QList<ScanStatus> statuses;
    connect(&scan.worker, &SearchThread::statusSignal, this, [&](const ScanStatus &status) {
        portSettings.append(
            QString("%1 %2 %3").arg(status.setting.baudRate).arg(parityName(status.setting.parity)).arg(status.id));
        statuses.append(status);
    });
    scan.run();

    QFETCH(QStringList, probes);
    QCOMPARE(portSettings, probes);
    QStringList onLine;
    for (const LoggedFrame &frame : readFrameLog(options.logPath))
        if (isProbe(frame))
            onLine.append(QString("%1 %2").arg(frame.baud).arg(quint8(frame.bytes.at(0))));
    QStringList expectedOnLine;
    for (const QString &probe : std::as_const(probes))
        expectedOnLine.append(probe.section(' ', 0, 0) + ' ' + probe.section(' ', 2, 2));
    QCOMPARE(onLine, expectedOnLine);
    QVector<int> found;
    for (const SearchResult &record : std::as_const(scan.records))
        found.append(record.address);
    QTEST(found, "found");
    QCOMPARE(scan.events.mid(scan.events.size() - 2), (QStringList{"finish", "finishThread"}));

    // Each status numbers its probe and counts down the waits of the probes still to come.
    qint64 msLeft = plan.silentMs();
    for (int n = 0; n < statuses.size(); ++n) {
        const ScanStatus &status = statuses.at(n);
        QCOMPARE(status.probe, n + 1);
        QCOMPARE(status.probes, plan.probeCount());
        QCOMPARE(status.msLeft, msLeft);
        msLeft -= plan.probeWait(status.setting).totalMs();
    }
    if (!stopAtFirst) {
        QCOMPARE(msLeft, 0);
        QCOMPARE(scan.progress.last(), 100);
    }
}

void TestSearchThread::factoryDeviceFoundAtFirstProbe()
{
    QTemporaryDir dir;
    Simulator simulator({DeviceConfig()}, QuickSim::options(dir.filePath("frames.log")));
    QVERIFY(simulator.start());
    const ScanPlan plan = ScanPlan::quick(QuickScanOptions{}, ScanSetting{}, std::nullopt);
    Scan scan(simulator.portPath());
    scan.worker.setPlan(plan);
    scan.stopOnRecord = true;
    QElapsedTimer clock;
    clock.start();
    scan.run();

    QCOMPARE(scan.records.size(), 1);
    QCOMPARE(scan.progress.size(), 1);
    // Even were the device slow to answer, its probe and its three reads could not keep its row
    // from the first second; the time it takes is the benchmark's.
    const ScanSetting first = plan.passes().first().setting;
    QCOMPARE(first, ScanSetting{});
    qint64 worstMs = plan.probeWait(first).totalMs();
    for (const auto &[reg, words] :
         {std::pair{Constant::address485, 3}, {Constant::modelName, 8}, {Constant::serialNo, 8}})
        worstMs += plan.infoWait(first, Frame::readRequest(1, reg, words)).totalMs();
    QVERIFY2(worstMs < 1000, qPrintable(QString::number(worstMs)));
    QVERIFY(clock.elapsed() < 10000);
}

void TestSearchThread::turnaroundInsideAllowanceOnly()
{
    // Replies take the device's turnaround alone: the near one answers 30 ms inside the quick
    // scan's 58 ms waits (9 + 9 ms of line time, 40 ms allowance), the far one 37 ms outside
    // them and 45 ms inside the full scan's 140 ms.
    DeviceConfig near;
    near.id = 1;
    near.turnaroundMs = 10;
    near.serial = "NEAR";
    DeviceConfig far;
    far.id = 2;
    far.turnaroundMs = 95;
    far.serial = "FAR";
    const QVector<DeviceConfig> devices{near, far};
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    Simulator simulator(devices, options);
    QVERIFY(simulator.start());
    QuickScanOptions quick;
    quick.firstId = 1;
    quick.lastId = 2;
    quick.baudRates = {9600};
    quick.parities = {QSerialPort::NoParity};
    quick.turnaroundMs = 40;
    Scan scan(simulator.portPath());
    scan.worker.setPlan(ScanPlan::quick(quick, ScanSetting{}, std::nullopt));
    scan.run();
    QCOMPARE(scan.records.size(), 1);
    QCOMPARE(scan.records.first().serialNo, QString("NEAR"));

    // The far device's late reply is out before the next scan begins.
    const auto farReplied = [&] {
        const QList<LoggedFrame> frames = readFrameLog(options.logPath);
        return std::any_of(frames.cbegin(), frames.cend(),
                           [](const LoggedFrame &frame) { return !frame.rx && quint8(frame.bytes.at(0)) == 2; });
    };
    QTRY_VERIFY(farReplied());
    scan.records.clear();
    scan.worker.setPlan(ScanPlan::full());
    connect(&scan.worker, &SearchThread::tableSignal, this, [&](const SearchResult &record) {
        if (record.serialNo == "FAR")
            scan.worker.close();
    });
    scan.run();
    QStringList serials;
    for (const SearchResult &record : std::as_const(scan.records))
        serials.append(record.serialNo);
    QCOMPARE(serials, (QStringList{"NEAR", "FAR"}));
}

QTEST_GUILESS_MAIN(TestSearchThread)
#include "tst_searchthread.moc"
