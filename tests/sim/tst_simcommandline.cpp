// ruvi-sim as a program: its options, its port line, the link and the stop signals.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "model/constant.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

constexpr int startTimeoutMs = 5000;

struct Started
{
    std::unique_ptr<QProcess> process;
    QString port;
};

// Starts ruvi-sim and waits for its first line, "port: PATH".
Started startSimulator(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(RUVI_SIM_PATH, arguments);
    if (!process->waitForStarted(startTimeoutMs))
        return {std::move(process), {}};
    QElapsedTimer clock;
    clock.start();
    while (!process->canReadLine() && clock.elapsed() < startTimeoutMs)
        process->waitForReadyRead(100);
    const QString line = QString::fromLocal8Bit(process->readLine()).trimmed();
    return {std::move(process), line.startsWith("port: ") ? line.mid(6) : QString()};
}

} // namespace

class TestSimCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void badOptions_data();
    void badOptions();
    void malformedAccessCodeInEnvironment();
    void helpExplains();
    void versionIsPrinted();
    void linkIsRemovedOnStop_data();
    void linkIsRemovedOnStop();
};

void TestSimCommandLine::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown option") << QStringList{"--colour"} << "colour";
    QTest::newRow("stray argument") << QStringList{"extra"} << "extra";
    QTest::newRow("unknown key") << QStringList{"--device", "id=2,colour=red"} << "colour";
    QTest::newRow("key without value") << QStringList{"--device", "id"} << "id";
    QTest::newRow("id 0") << QStringList{"--device", "id=0"} << "id";
    QTest::newRow("id 248") << QStringList{"--device", "id=248"} << "id";
    QTest::newRow("baud 4800") << QStringList{"--device", "baud=4800"} << "baud";
    QTest::newRow("frame X81") << QStringList{"--device", "frame=X81"} << "frame";
    QTest::newRow("type 15") << QStringList{"--device", "type=15"} << "type";
    QTest::newRow("mode 3") << QStringList{"--device", "mode=3"} << "mode";
    QTest::newRow("eeprom 2") << QStringList{"--device", "eeprom=2"} << "eeprom";
    QTest::newRow("switches 2") << QStringList{"--device", "switches=2"} << "switches";
    QTest::newRow("ability 4") << QStringList{"--device", "ability=4"} << "ability";
    QTest::newRow("model of 17 characters") << QStringList{"--device", "model=ABCDEFGHIJKLMNOPQ"} << "model";
    QTest::newRow("caldate 2024-02-30") << QStringList{"--device", "caldate=2024-02-30"} << "caldate";
    QTest::newRow("rh 101") << QStringList{"--device", "rh=101"} << "rh";
    QTest::newRow("temp not a number") << QStringList{"--device", "temp=warm"} << "temp";
    QTest::newRow("fault unknown") << QStringList{"--device", "fault=flaky"} << "fault";
    QTest::newRow("fault_every 0") << QStringList{"--device", "fault_every=0"} << "fault_every";
    QTest::newRow("same id and baud rate")
        << QStringList{"--device", "id=2,type=3", "--device", "id=2,type=9"} << "id 2";
    QTest::newRow("turnaround -1") << QStringList{"--turnaround", "-1"} << "turnaround";
    QTest::newRow("device turnaround 10001") << QStringList{"--device", "turnaround=10001"} << "turnaround";
    QTest::newRow("rest not a number") << QStringList{"--rest", "long"} << "rest";
    QTest::newRow("access code 70000") << QStringList{"--access-code", "70000"} << "access-code";
    QTest::newRow("link without path") << QStringList{"--link"} << "link";
    QTest::newRow("drop 1.5") << QStringList{"--device", "drop=1.5"} << "drop";
    QTest::newRow("noise -0.1") << QStringList{"--device", "noise=-0.1"} << "noise";
    QTest::newRow("restart_every 0") << QStringList{"--device", "restart_every=0"} << "restart_every";
    QTest::newRow("relock not a number") << QStringList{"--device", "relock=soon"} << "relock";
    QTest::newRow("flood 0 baud") << QStringList{"--flood", "0"} << "flood";
    QTest::newRow("flood-for without flood") << QStringList{"--flood-for", "5"} << "flood-for";
}

void TestSimCommandLine::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QProcess process;
    process.start(RUVI_SIM_PATH, arguments);
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QString message = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void TestSimCommandLine::malformedAccessCodeInEnvironment()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RUVI_ACCESS_CODE", "0xSECRET");
    process.setProcessEnvironment(environment);
    process.start(RUVI_SIM_PATH, QStringList());
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
    const QString message = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(message.contains("RUVI_ACCESS_CODE") && !message.contains("SECRET"), qPrintable(message));
}

void TestSimCommandLine::helpExplains()
{
    QProcess process;
    process.start(RUVI_SIM_PATH, {"--help"});
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QStringList topics = {"--device",      "--link", "--log",   "--turnaround", "--no-line-delay",
                                "--access-code", "parity", "SIGTERM", "fault_every",  "fault_reg",
                                "caldate",       "0x0501", "0x0201",  "60 s",         "badcrc",
                                "garbage",       "--rest"};
    for (const QString &topic : topics)
        QVERIFY2(help.contains(topic), qPrintable(topic));
}

// The fault: --version was refused as an unknown option, while ruvi and ruvi-cli take it.
void TestSimCommandLine::versionIsPrinted()
{
    QProcess process;
    process.start(RUVI_SIM_PATH, {"--version"});
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(), QString("ruvi-sim " RUVI_VERSION));
}

void TestSimCommandLine::linkIsRemovedOnStop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSimCommandLine::linkIsRemovedOnStop()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString link = dir.filePath("ruvi-line");
    const Started sim = startSimulator({"--link", link, "--no-line-delay", "--access-code", "0x1234", "--device",
                                        "id=3,baud=19200,type=12", "--device", "id=4,type=1"});
    QVERIFY(!sim.port.isEmpty());
    QCOMPARE(QFileInfo(link).symLinkTarget(), sim.port);

    // The program opens the port by the link's path.
    SerialLine line;
    QVERIFY(line.open(ConnectInfo{3, link, 1, 0}));
    Requests device = line.requests(3, ConnectionSequence::defaultTimings());
    QVERIFY(device.unlock(0x1234));
    QCOMPARE(device.word(Constant::prodType), std::optional<quint16>(12));
    line.close();

    QCOMPARE(::kill(pid_t(sim.process->processId()), signal), 0);
    QVERIFY(sim.process->waitForFinished(startTimeoutMs));
    QCOMPARE(sim.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process->exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

QTEST_GUILESS_MAIN(TestSimCommandLine)
#include "tst_simcommandline.moc"
