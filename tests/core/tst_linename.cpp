// The one reader of line names: serial paths, RTU over TCP, RFC 2217 and Modbus TCP.
#include "line/linename.h"

#include <QtTest>

Q_DECLARE_METATYPE(LineName::Kind)

class TestLineName : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void sameLine_data();
    void sameLine();
};

void TestLineName::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineName::Kind>("kind");
    QTest::addColumn<QString>("pathOrHost");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("written");
    using K = LineName::Kind;
    QTest::newRow("serial") << "/dev/ttyUSB0" << K::Serial << "/dev/ttyUSB0" << 0 << "/dev/ttyUSB0";
    QTest::newRow("serial by-id with colons") << "/dev/serial/by-id/usb-FTDI:1" << K::Serial
                                              << "/dev/serial/by-id/usb-FTDI:1" << 0 << "/dev/serial/by-id/usb-FTDI:1";
    QTest::newRow("tcp name") << "tcp://moxa.plant:4001" << K::RtuOverTcp << "moxa.plant" << 4001
                              << "tcp://moxa.plant:4001";
    QTest::newRow("tcp ipv4") << "tcp://127.0.0.1:2000" << K::RtuOverTcp << "127.0.0.1" << 2000
                              << "tcp://127.0.0.1:2000";
    QTest::newRow("rfc2217 ipv6") << "rfc2217://[::1]:3000" << K::Rfc2217 << "::1" << 3000 << "rfc2217://[::1]:3000";
    QTest::newRow("modbus-tcp default port")
        << "modbus-tcp://gw" << K::ModbusTcp << "gw" << 502 << "modbus-tcp://gw:502";
    QTest::newRow("modbus-tcp ipv6 port")
        << "modbus-tcp://[fe80::1]:1502" << K::ModbusTcp << "fe80::1" << 1502 << "modbus-tcp://[fe80::1]:1502";
}

void TestLineName::accepted()
{
    QFETCH(QString, text);
    QFETCH(LineName::Kind, kind);
    QFETCH(QString, pathOrHost);
    QFETCH(int, port);
    QFETCH(QString, written);
    QString error;
    const auto name = LineName::parse(text, &error);
    QVERIFY2(name, qPrintable(error));
    QCOMPARE(name->kind, kind);
    QCOMPARE(name->isNetwork() ? name->address.host : name->path, pathOrHost);
    QCOMPARE(name->isNetwork() ? name->address.port.value_or(-1) : 0, port);
    QCOMPARE(name->text(), written);
    QCOMPARE(LineName::parse(written, nullptr)->text(), written);
}

void TestLineName::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << ""
                           << "names no line";
    QTest::newRow("unknown scheme") << "udp://host:1"
                                    << "unknown kind of line";
    QTest::newRow("tcp without port") << "tcp://host"
                                      << "has no port";
    QTest::newRow("rfc2217 without port") << "rfc2217://[::1]"
                                          << "has no port";
    QTest::newRow("no host") << "tcp://:4001"
                             << "has no host";
    QTest::newRow("port 0") << "tcp://h:0"
                            << "not 1 to 65535";
    QTest::newRow("port too big") << "modbus-tcp://h:65536"
                                  << "not 1 to 65535";
    QTest::newRow("port not a number") << "tcp://h:40x1"
                                       << "not 1 to 65535";
    QTest::newRow("bare ipv6") << "tcp://::1:502"
                               << "several colons";
    QTest::newRow("unclosed bracket") << "tcp://[::1:502"
                                      << "no closing ]";
    QTest::newRow("bracketed name") << "tcp://[gw]:502"
                                    << "not an IPv6 address";
    QTest::newRow("path after port") << "tcp://h:502/x"
                                     << "not 1 to 65535";
    QTest::newRow("space in host") << "tcp://my gw:502"
                                   << "not a host name";
}

void TestLineName::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QString error;
    QVERIFY(!LineName::parse(text, &error));
    QVERIFY2(error.startsWith("\"" + text + "\""), qPrintable(error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QVERIFY2(error.contains("tcp://HOST:PORT") && error.contains("modbus-tcp://HOST[:PORT]"), qPrintable(error));
}

void TestLineName::sameLine_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("host case") << "tcp://Moxa.PLANT:4001"
                               << "tcp://moxa.plant:4001" << true;
    QTest::newRow("modbus-tcp default port") << "modbus-tcp://gw"
                                             << "modbus-tcp://GW:502" << true;
    QTest::newRow("ipv6 written otherwise") << "rfc2217://[0:0::1]:3000"
                                            << "rfc2217://[::1]:3000" << true;
    QTest::newRow("another port") << "tcp://gw:4001"
                                  << "tcp://gw:4002" << false;
    QTest::newRow("another kind") << "tcp://gw:502"
                                  << "modbus-tcp://gw" << false;
    QTest::newRow("serial under /dev") << "ttyS0"
                                       << "/dev/ttyS0" << true;
    QTest::newRow("serial through ..") << "/dev/../dev/ttyS0"
                                       << "/dev/ttyS0" << true;
}

void TestLineName::sameLine()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, same);
    QCOMPARE(LineName::keyOf(one) == LineName::keyOf(other), same);
}

QTEST_GUILESS_MAIN(TestLineName)
#include "tst_linename.moc"
