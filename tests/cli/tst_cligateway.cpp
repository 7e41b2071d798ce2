// The commands over a line behind a gateway: Debian's ser2net in front of the simulated line
// (raw and telnet with RFC 2217) and the simulator's Modbus TCP gateway, the same requests in
// the same order as on the serial port; refused connections named.
#include "clirig.h"
#include "ser2net.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// The requests the devices heard, in order.
QList<QByteArray> requests(const CliRig::Line &line)
{
    QList<QByteArray> heard;
    for (const LoggedFrame &frame : line.frames())
        if (frame.rx)
            heard.append(frame.bytes);
    return heard;
}

// The rows of the one record file in folder; 0 while there is none.
int rowCount(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({"*.csv"}, QDir::Files);
    return files.size() == 1 ? std::max(0, int(CliRig::fileLines(files.first().filePath()).size()) - 3) : 0;
}

constexpr int waitMs = 60000;

} // namespace

class TestCliGateway : public QObject
{
    Q_OBJECT

private slots:
    void commandsOverEachKind_data();
    void commandsOverEachKind();
    void scanTriesOnlyIds();
    void refusedConnectionIsNamed_data();
    void refusedConnectionIsNamed();
    void refusedComPortOptionIsSaid_data();
    void refusedComPortOptionIsSaid();
    void logGoesOnAfterTheServerReturns_data();
    void logGoesOnAfterTheServerReturns();
};

void TestCliGateway::commandsOverEachKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("arguments");
    const QStringList info{"info", "--id", "1"};
    const QStringList read{"read", "--id", "1", "--count", "2", "--interval", "0"};
    const QStringList set{"set", "--id", "1", "alarm_setpoint=30"};
    const QString plain = "id=1,temp=21.5,rh=40";
    for (const char *kind : {"tcp", "rfc2217", "modbus-tcp"}) {
        QTest::addRow("%s info", kind) << kind << plain << info;
        QTest::addRow("%s read", kind) << kind << plain << read;
        QTest::addRow("%s set", kind) << kind << plain << set;
    }
    // ser2net's port starts at 9600 N81: only the open's setting reaches this device.
    QTest::newRow("rfc2217 info at 19200 E81")
        << "rfc2217"
        << "id=1,baud=19200,frame=E81" << QStringList{"info", "--id", "1", "--baud", "19200", "--frame", "E81"};
}

void TestCliGateway::commandsOverEachKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, device);
    QFETCH(QStringList, arguments);
    QList<QByteArray> heard[2];
    for (const bool network : {false, true}) {
        CliRig::Line line({CliRig::device(device)}, 5, true, network && kind == "modbus-tcp");
        QString error;
        QVERIFY2(line.start(&error), qPrintable(error));
        Ser2net server;
        if (network && kind != "modbus-tcp")
            QVERIFY2(server.start(line.port(), &error), qPrintable(error));
        const QString address = kind == "modbus-tcp" ? line.gatewayAddress()
                                : kind == "tcp"      ? QString("127.0.0.1:%1").arg(server.rawPort())
                                                     : QString("127.0.0.1:%1").arg(server.telnetPort());
        const QString port = network ? kind + "://" + address : line.port();
        const CliRig::Run run = CliRig::run(arguments + QStringList{"--port", port});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(!run.err.contains("RFC 2217"), qPrintable(run.err));
        if (arguments.first() == "info")
            QVERIFY2(run.out.startsWith("Device 1 on " + port + ", "), qPrintable(run.out));
        heard[network] = requests(line);
    }
    QVERIFY(!heard[0].isEmpty());
    QCOMPARE(heard[1], heard[0]);
}

// ser2net keeps its port at 9600 N81: the scan tries the IDs there and finds the devices at that
// line, not the one at 19200.
void TestCliGateway::scanTriesOnlyIds()
{
    CliRig::Line line({CliRig::device("id=2"), CliRig::device("id=5"), CliRig::device("id=7,baud=19200")});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    Ser2net server;
    QVERIFY2(server.start(line.port(), &error), qPrintable(error));
    const QString port = QString("tcp://127.0.0.1:%1").arg(server.rawPort());
    const CliRig::Run run = CliRig::run({"scan", "--port", port, "--ids", "1-8"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(port + ": the server sets the line's baud rate and frame; only IDs are tried"),
             qPrintable(run.err));
    QStringList ids;
    for (const QString &row : run.out.split('\n', Qt::SkipEmptyParts).mid(1))
        ids << row.section(' ', 0, 0, QString::SectionSkipEmpty);
    QCOMPARE(ids, (QStringList{"2", "5"}));
    int probes = 0;
    for (const LoggedFrame &frame : line.frames())
        if (frame.rx && quint8(frame.bytes.at(1)) == 3 && frame.bytes.size() == 8 && ++probes)
            QCOMPARE(frame.baud, 9600);
    QVERIFY(probes >= 8);
}

void TestCliGateway::refusedConnectionIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"tcp", "rfc2217", "modbus-tcp"})
        QTest::newRow(kind) << kind;
}

void TestCliGateway::refusedConnectionIsNamed()
{
    QFETCH(QString, kind);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const int port = closed.serverPort();
    closed.close();
    const CliRig::Run run =
        CliRig::run({"info", "--port", QString("%1://127.0.0.1:%2").arg(kind).arg(port), "--id", "1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QString("host 127.0.0.1 port %1: connection refused").arg(port)), qPrintable(run.err));
}

void TestCliGateway::refusedComPortOptionIsSaid_data()
{
    QTest::addColumn<bool>("telnet");
    QTest::addColumn<QString>("said");
    QTest::newRow("telnet without RFC 2217") << true << "the server does not take the COM port option (RFC 2217)";
    QTest::newRow("raw") << false << "the server answers no telnet negotiation";
}

void TestCliGateway::refusedComPortOptionIsSaid()
{
    QFETCH(bool, telnet);
    QFETCH(QString, said);
    // ID 106's reads carry the byte 0xFF, which telnet doubles and a raw server must get as is.
    CliRig::Line line({CliRig::device("id=106")});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    Ser2net server;
    QVERIFY2(server.start(line.port(), &error), qPrintable(error));
    const QString port = QString("rfc2217://127.0.0.1:%1").arg(telnet ? server.plainTelnetPort() : server.rawPort());
    const CliRig::Run run = CliRig::run({"read", "--port", port, "--id", "106", "--count", "3", "--interval", "0"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out.count('\n'), 3);
    // Once, and the line goes on at the server's settings.
    QVERIFY2(run.err.count(port + ": " + said + "; the line runs at the server's settings") == 1, qPrintable(run.err));
}

void TestCliGateway::logGoesOnAfterTheServerReturns_data()
{
    QTest::addColumn<bool>("telnet");
    QTest::newRow("tcp") << false;
    // Negotiated again on the new connection.
    QTest::newRow("rfc2217") << true;
}

void TestCliGateway::logGoesOnAfterTheServerReturns()
{
    QFETCH(bool, telnet);
    CliRig::Line line({CliRig::device("id=1,serial=G-1")});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    Ser2net server;
    QVERIFY2(server.start(line.port(), &error), qPrintable(error));
    const int serverPort = telnet ? server.telnetPort() : server.rawPort();
    const QString port = QString("%1://127.0.0.1:%2").arg(telnet ? "rfc2217" : "tcp").arg(serverPort);
    QTemporaryDir folder;
    CliRig::Running log;
    QVERIFY(log.start({"log", "--port", port, "--device", "id=1", "--csv", folder.path(), "--interval", "0.2"}));
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(folder.path()) >= 3, waitMs);

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("port " + port + " lost: host 127.0.0.1 port " +
                                                QString::number(serverPort) + ": connection refused."),
                             waitMs);
    const int rowsBefore = rowCount(folder.path());
    QVERIFY2(server.start(line.port(), &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("port " + port + " is back; polling again"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(folder.path()) >= rowsBefore + 3, waitMs);
    QVERIFY(log.stop(SIGINT));
    QCOMPARE(log.status(), 0);
    // One file, every row whole: the rows before the drop are all still there.
    QFile file(QDir(folder.path()).entryInfoList({"*.csv"}).first().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.endsWith("\r\n"));
    QVERIFY(text.count("\r\n") - 3 >= rowsBefore + 3);
}

QTEST_GUILESS_MAIN(TestCliGateway)
#include "tst_cligateway.moc"
