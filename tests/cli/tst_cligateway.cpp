// The commands over a line behind a gateway: Debian's ser2net in front of the simulated line,
// the same requests in the same order as on the serial port; refused connections named.
#include "clirig.h"
#include "ser2net.h"

#include <QTcpServer>
#include <QtTest>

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

} // namespace

class TestCliGateway : public QObject
{
    Q_OBJECT

private slots:
    void commandsOverRtuOverTcp_data();
    void commandsOverRtuOverTcp();
    void refusedConnectionIsNamed();
};

void TestCliGateway::commandsOverRtuOverTcp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("info") << QStringList{"info", "--id", "1"};
    QTest::newRow("read") << QStringList{"read", "--id", "1", "--count", "2", "--interval", "0"};
    QTest::newRow("set") << QStringList{"set", "--id", "1", "alarm_setpoint=30"};
}

void TestCliGateway::commandsOverRtuOverTcp()
{
    QFETCH(QStringList, arguments);
    QList<QByteArray> heard[2];
    for (const bool network : {false, true}) {
        CliRig::Line line({CliRig::device("id=1,temp=21.5,rh=40")});
        QString error;
        QVERIFY2(line.start(&error), qPrintable(error));
        Ser2net server;
        if (network)
            QVERIFY2(server.start(line.port(), &error), qPrintable(error));
        const QString port = network ? QString("tcp://127.0.0.1:%1").arg(server.rawPort()) : line.port();
        const CliRig::Run run = CliRig::run(arguments + QStringList{"--port", port});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        if (arguments.first() == "info")
            QVERIFY2(run.out.startsWith("Device 1 on " + port + ", 9600 baud N81"), qPrintable(run.out));
        heard[network] = requests(line);
    }
    QVERIFY(!heard[0].isEmpty());
    QCOMPARE(heard[1], heard[0]);
}

void TestCliGateway::refusedConnectionIsNamed()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const int port = closed.serverPort();
    closed.close();
    const CliRig::Run run = CliRig::run({"info", "--port", QString("tcp://127.0.0.1:%1").arg(port), "--id", "1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QString("host 127.0.0.1 port %1: connection refused").arg(port)), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliGateway)
#include "tst_cligateway.moc"
