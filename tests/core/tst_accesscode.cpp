#include "model/accesscode.h"

#include <QtTest>

class TestAccessCode : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void environment();
};

void TestAccessCode::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: refused
    QTest::newRow("decimal") << "1234" << 1234;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "65535" << 65535;
    QTest::newRow("hex") << "0x2A5C" << 0x2A5C;
    QTest::newRow("hex upper X") << "0XFFFF" << 0xFFFF;
    QTest::newRow("too large") << "65536" << -1;
    QTest::newRow("hex too large") << "0x10000" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus") << "+1" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("0x alone") << "0x" << -1;
    QTest::newRow("words") << "secret" << -1;
    QTest::newRow("trailing junk") << "12a" << -1;
    QTest::newRow("leading zeros") << "00012" << 12;
    QTest::newRow("many leading zeros, hex") << "0x00000000FFFF" << 0xFFFF;
    QTest::newRow("lower-case hex digits") << "0xbeef" << 0xBEEF;
    QTest::newRow("a second 0x") << "0x0x12" << -1;
    QTest::newRow("space after 0x") << "0x 12" << -1;
    QTest::newRow("leading space") << " 12" << -1;
    QTest::newRow("trailing space") << "12 " << -1;
    QTest::newRow("trailing newline") << "12\n" << -1;
    QTest::newRow("hex with a sign") << "0x-1" << -1;
    QTest::newRow("hex digits without 0x") << "BEEF" << -1;
    QTest::newRow("digit group") << "1_000" << -1;
    QTest::newRow("decimal point") << "12.0" << -1;
    QTest::newRow("exponent") << "1e3" << -1;
    QTest::newRow("other digits (Arabic-Indic)") << QString::fromUtf8("\u0661\u0662") << -1;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("\uFF11\uFF12") << -1;
    QTest::newRow("far beyond 32 bits") << "99999999999999999999" << -1;
    QTest::newRow("hex far beyond 32 bits") << "0x1000000000000000F" << -1;
}

void TestAccessCode::parse()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    const auto parsed = AccessCode::parse(text);
    QCOMPARE(parsed ? int(*parsed) : -1, code);
}

void TestAccessCode::environment()
{
    qunsetenv(AccessCode::environmentVariable);
    QCOMPARE(*AccessCode::fromEnvironment(), AccessCode::defaultCode);
    qputenv(AccessCode::environmentVariable, "0x1F");
    QCOMPARE(*AccessCode::fromEnvironment(), quint16(0x1F));
    qputenv(AccessCode::environmentVariable, "31337x");
    QString error;
    QVERIFY(!AccessCode::fromEnvironment(&error));
    QVERIFY(error.contains(AccessCode::environmentVariable));
    QVERIFY(!error.contains("31337"));
    qunsetenv(AccessCode::environmentVariable);
}

QTEST_APPLESS_MAIN(TestAccessCode)
#include "tst_accesscode.moc"
