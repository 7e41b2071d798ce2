// ruvi-cli as a program: its exit statuses, --help on every command, and scan against ruvi-sim.
#include "clirig.h"
#include "command.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "quicksim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

constexpr int startTimeoutMs = 5000;
// A whole scan of a line where every ID answers at once takes seconds; a loaded machine slows it.
constexpr int scanTimeoutMs = 300000;

// ruvi-sim with three transmitters, one whose replies are often corrupt (it is never listed and
// makes the scan print its diagnostic lines), and at every other ID and baud rate a device that
// refuses the probe with an exception: each probe ends at its reply, and the whole scan takes
// seconds instead of the nine minutes of a silent line.
class ScanLine
{
public:
    ~ScanLine()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(startTimeoutMs);
    }

    bool start()
    {
        const QStringList named{"id=5,model=HTX-40,serial=A-0005", "id=12,baud=38400,frame=E82,serial=A-0012",
                                "id=247,baud=115200,frame=O81,model=MT62,serial=A-0247",
                                "id=30,baud=57600,fault=badcrc,fault_every=2"};
        const QList<QPair<int, int>> taken{{5, 9600}, {12, 38400}, {247, 115200}, {30, 57600}};
        QStringList arguments = QuickSim::arguments();
        for (const QString &device : named)
            arguments << "--device" << device;
        for (const int baud : Constant::baudRate)
            for (int id = DeviceId::first; id <= DeviceId::last; ++id)
                if (!taken.contains({id, baud}))
                    arguments << "--device" << QString("id=%1,baud=%2,fault=exception").arg(id).arg(baud);
        process.start(RUVI_SIM_PATH, arguments);
        if (!process.waitForStarted(startTimeoutMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < startTimeoutMs)
            process.waitForReadyRead(100);
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        port = line.startsWith("port: ") ? line.mid(6) : QString();
        return !port.isEmpty();
    }

    QProcess process;
    QString port;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();
    void helpOnEveryCommand();
    void version();
    void portThatCannotBeOpened();
    void scanAsJson();
    void scanStopsOnSignal();
    void scanOptions_data();
    void scanOptions();
    void scanLateDevice_data();
    void scanLateDevice();
};

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("no command") << QStringList{} << "no command";
    QTest::newRow("unknown command") << QStringList{"frob"} << "\"frob\"";
    QTest::newRow("help for an unknown command") << QStringList{"help", "frob"} << "\"frob\"";
    QTest::newRow("scan without port") << QStringList{"scan"} << "--port";
    QTest::newRow("scan with empty port") << QStringList{"scan", "--port", ""} << "--port";
    QTest::newRow("port without value") << QStringList{"scan", "--port"} << "port";
    QTest::newRow("unknown option") << QStringList{"scan", "--port", "/dev/x", "--colour"} << "colour";
    QTest::newRow("stray argument") << QStringList{"scan", "--port", "/dev/x", "extra"} << "extra";
    QTest::newRow("scan full with options")
        << QStringList{"scan", "--port", "/dev/x", "--full", "--ids", "1-5"} << "--full takes no --ids";
    QTest::newRow("scan bad id range") << QStringList{"scan", "--port", "/dev/x", "--ids", "9-2"} << "--ids";
    QTest::newRow("scan bad baud list") << QStringList{"scan", "--port", "/dev/x", "--baud", "9600,1200"} << "1200";
    QTest::newRow("scan unknown kind of line")
        << QStringList{"scan", "--port", "udp://gw:502"} << "--port: \"udp://gw:502\" has an unknown kind of line";
    QTest::newRow("info tcp without port") << QStringList{"info", "--port", "tcp://gw", "--id", "1"}
                                           << "has no port: use a serial port such as /dev/ttyUSB0, tcp://HOST:PORT";
    QTest::newRow("read bare IPv6") << QStringList{"read", "--port", "modbus-tcp://::1", "--id", "1"}
                                    << "put an IPv6 address in brackets";
    QTest::newRow("log bad gateway port")
        << QStringList{"log", "--port", "rfc2217://gw:99999", "--device", "id=1"} << "not 1 to 65535";
    QTest::newRow("info without id") << QStringList{"info", "--port", "/dev/x"} << "--id";
    QTest::newRow("info bad frame") << QStringList{"info", "--port", "/dev/x", "--id", "1", "--frame", "N72"}
                                    << "--frame";
    QTest::newRow("read without port") << QStringList{"read", "--id", "1"} << "--port";
    QTest::newRow("read bad count") << QStringList{"read", "--port", "/dev/x", "--id", "1", "--count", "0"}
                                    << "--count";
    QTest::newRow("read json and csv") << QStringList{"read", "--port", "/dev/x", "--id", "1", "--json", "--csv"}
                                       << "--csv";
    QTest::newRow("read comma interval") << QStringList{"read", "--port", "/dev/x", "--id", "1", "--interval", "0,5"}
                                         << "--interval";
    QTest::newRow("log without device") << QStringList{"log", "--port", "/dev/x", "--csv", "d"} << "--device";
    QTest::newRow("log same device twice")
        << QStringList{"log", "--port", "/dev/x", "--device", "id=3", "--device", "id=3,frame=E81", "--csv", "d"}
        << "given twice";
    QTest::newRow("log to nowhere") << QStringList{"log", "--port", "/dev/x", "--device", "id=1"} << "--mqtt";
    QTest::newRow("log broker option without broker")
        << QStringList{"log", "--port", "/dev/x", "--device", "id=1", "--csv", "d", "--mqtt-user", "u"}
        << "--mqtt-user";
    QTest::newRow("log bad broker") << QStringList{"log", "--port", "/dev/x", "--device", "id=1", "--mqtt", "h:0"}
                                    << "--mqtt";
    QTest::newRow("log password file missing")
        << QStringList{"log", "--port", "/dev/x", "--device", "id=1", "--mqtt", "h", "--mqtt-password-file", "/no/such"}
        << "/no/such";
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const CliRig::Run run = CliRig::run(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(named) && run.err.contains("--help"), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void TestCli::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("starts");
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: ruvi-cli COMMAND";
    QTest::newRow("-h") << QStringList{"-h"} << "Usage: ruvi-cli COMMAND";
    QTest::newRow("help") << QStringList{"help"} << "Usage: ruvi-cli COMMAND";
    QTest::newRow("help scan") << QStringList{"help", "scan"} << "Usage: ruvi-cli scan";
    QTest::newRow("help among other options")
        << QStringList{"scan", "--port", "/dev/x", "-h"} << "Usage: ruvi-cli scan";
}

void TestCli::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, starts);
    const CliRig::Run run = CliRig::run(arguments);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(starts), qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void TestCli::helpOnEveryCommand()
{
    const CliRig::Run overview = CliRig::run({"--help"});
    for (const Command &command : commands()) {
        QVERIFY2(overview.out.contains(command.name + " "), qPrintable(command.name));
        const CliRig::Run run = CliRig::run({command.name, "--help"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith("Usage: ruvi-cli " + command.name) && run.out.contains("Exit status"),
                 qPrintable(run.out));
    }
}

void TestCli::version()
{
    const CliRig::Run run = CliRig::run({"--version"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.trimmed(), QString("ruvi-cli " RUVI_VERSION));
}

void TestCli::portThatCannotBeOpened()
{
    const CliRig::Run run = CliRig::run({"scan", "--port", "/dev/ruvi-no-such-port", "--json"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("/dev/ruvi-no-such-port") && run.err.contains("No such file"), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void TestCli::scanAsJson()
{
    ScanLine line;
    QVERIFY(line.start());
    const CliRig::Run run = CliRig::run({"scan", "--port", line.port, "--json"}, scanTimeoutMs);
    QCOMPARE(run.status, 0);

    // Standard output holds the finds only, one JSON object a line; the pseudo-terminal lets
    // each device answer in all three parity passes, and each is listed once.
    QStringList rows;
    for (const QString &text : run.out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8(), &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(text));
        rows << QString("%1 %2 %3 %4 %5 %6 %7")
                    .arg(o.value("id").toInt())
                    .arg(o.value("baud").toInt())
                    .arg(o.value("baudIndex").toInt())
                    .arg(o.value("frame").toString())
                    .arg(o.value("frameIndex").toInt())
                    .arg(o.value("model").toString(), o.value("serial").toString());
    }
    // ID 30 damages every second reply: its information reads are retried, so it is listed too.
    QCOMPARE(rows, (QStringList{"5 9600 0 N81 0 HTX-40 A-0005", "12 38400 2 E82 3 RUVI-M47-C A-0012",
                                "30 57600 3 N81 0 RUVI-M47-C RV24030030", "247 115200 4 O81 4 MT62 A-0247"}));
    // The scan's diagnostics went to standard error.
    QVERIFY2(run.err.contains("4 transmitter(s) found."), qPrintable(run.err));
}

void TestCli::scanStopsOnSignal()
{
    ScanLine line;
    QVERIFY(line.start());
    QProcess scan;
    scan.start(RUVI_CLI_PATH, {"scan", "--port", line.port});
    QVERIFY(scan.waitForStarted(startTimeoutMs));
    QString out;
    QElapsedTimer clock;
    clock.start();
    // The header and the first device, found in the first pass.
    while (out.count('\n') < 2 && clock.elapsed() < scanTimeoutMs && scan.state() == QProcess::Running) {
        scan.waitForReadyRead(100);
        out += QString::fromUtf8(scan.readAllStandardOutput());
    }
    ::kill(pid_t(scan.processId()), SIGINT);
    QVERIFY(scan.waitForFinished(30000));
    QCOMPARE(scan.exitStatus(), QProcess::NormalExit);
    QCOMPARE(scan.exitCode(), 0);
    out += QString::fromUtf8(scan.readAllStandardOutput());
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).simplified(), QString("ID Baud Frame Model Serial"));
    QCOMPARE(lines.at(1).simplified(), QString("5 9600 N81 HTX-40 A-0005"));
    QVERIFY(QString::fromLocal8Bit(scan.readAllStandardError()).contains("1 transmitter(s) found."));
}

void TestCli::scanOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("found"); // "id baud frame"
    QTest::newRow("IDs, baud rate and frame")
        << QStringList{"--ids", "10-20", "--baud", "38400", "--frame", "E82"} << QStringList{"12 38400 E82"};
    QTest::newRow("first found, first tried at 115200")
        << QStringList{"--first", "--baud", "115200,9600"} << QStringList{"247 115200 O81"};
    QTest::newRow("one ID at every line") << QStringList{"--ids", "5"} << QStringList{"5 9600 N81"};
}

void TestCli::scanOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, found);
    ScanLine line;
    QVERIFY(line.start());
    const CliRig::Run run = CliRig::run(QStringList{"scan", "--port", line.port, "--json"} + options, scanTimeoutMs);
    QCOMPARE(run.status, 0);
    QStringList rows;
    for (const QString &text : run.out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        rows << QString("%1 %2 %3")
                    .arg(o.value("id").toInt())
                    .arg(o.value("baud").toInt())
                    .arg(o.value("frame").toString());
    }
    QCOMPARE(rows, found);
}

void TestCli::scanLateDevice_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("said");
    // The probe's own allowance is 20 ms: the reply comes after the probe has given up.
    QTest::newRow("standard allowance") << QStringList() << "No transmitter found.";
    QTest::newRow("--timeout 100") << QStringList{"--timeout", "100"} << "No transmitter found.";
    QTest::newRow("--timeout 200") << QStringList{"--timeout", "200"} << "1 transmitter(s) found.";
}

void TestCli::scanLateDevice()
{
    QFETCH(QStringList, options);
    QFETCH(QString, said);
    CliRig::Line line({CliRig::device("id=3,turnaround=150,serial=L-0003")});
    QVERIFY(line.start());
    const CliRig::Run run = CliRig::run(
        QStringList{"scan", "--port", line.port(), "--ids", "3", "--baud", "9600", "--frame", "N81"} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(run.out.contains("L-0003"), said.startsWith('1'));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
