// The Modbus connect Apply's warning over a server's line: only where the server sets the line
// (tcp://, modbus-tcp://) and only when the baud rate or frame changes, naming what to set.
#include "serverline.h"

#include <QtTest>

class TestServerLine : public QObject
{
    Q_OBJECT

private slots:
    void warnsOnlyWhereTheServerSetsTheLine_data();
    void warnsOnlyWhereTheServerSetsTheLine();
};

void TestServerLine::warnsOnlyWhereTheServerSetsTheLine_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("frameIndex");
    QTest::addColumn<QString>("warning"); // its start; empty: none
    const QString rtu = "tcp://10.0.0.5:4001 runs at the server's line settings";
    QTest::newRow("tcp:// to 19200 N81") << "tcp://10.0.0.5:4001" << 1 << 0 << rtu;
    QTest::newRow("tcp:// to 9600 E81") << "tcp://10.0.0.5:4001" << 0 << 2 << rtu;
    QTest::newRow("modbus-tcp:// to 19200")
        << "modbus-tcp://gw.plant" << 1 << 0 << "modbus-tcp://gw.plant:502 runs at the server's line settings";
    QTest::newRow("tcp:// ID only") << "tcp://10.0.0.5:4001" << 0 << 0 << QString();
    // The program sets these lines itself.
    QTest::newRow("rfc2217://") << "rfc2217://10.0.0.5:4002" << 1 << 0 << QString();
    QTest::newRow("serial port") << "/dev/ttyUSB0" << 1 << 0 << QString();
}

void TestServerLine::warnsOnlyWhereTheServerSetsTheLine()
{
    QFETCH(QString, port);
    QFETCH(int, baudIndex);
    QFETCH(int, frameIndex);
    QFETCH(QString, warning);
    const QString text = serverLineWarning(ConnectInfo{1, port, 0, 0}, ConnectInfo{7, port, baudIndex, frameIndex});
    QVERIFY2(warning.isEmpty() ? text.isEmpty() : text.startsWith(warning), qPrintable(text));
    if (!warning.isEmpty())
        QVERIFY2(text.contains(QString("set the server's serial line to %1 %2 too")
                                   .arg(baudIndex == 1 ? "19200" : "9600", frameIndex == 2 ? "E81" : "N81")),
                 qPrintable(text));
}

QTEST_APPLESS_MAIN(TestServerLine)
#include "tst_serverline.moc"
