#include "model/values.h"

#include <QtTest>

using Values::WordOrder;
Q_DECLARE_METATYPE(Values::WordOrder)

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void floats_data();
    void floats();
    void floatToWords_data();
    void floatToWords();
    void offsets_data();
    void offsets();
    void texts_data();
    void texts();
    void printable_data();
    void printable();
    void wordsAndDates();
};

void TestValues::floats_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<WordOrder>("order");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::newRow("01 03 08 41 BC 00 00 42 C8 00 00 ABCD")
        << QByteArray::fromHex("01030841BC000042C80000B866") << WordOrder::ABCD << 23.5 << 100.0;
    QTest::newRow("01 03 08 00 00 41 BC 00 00 42 C8 CDAB")
        << QByteArray::fromHex("010308000041BC000042C80000") << WordOrder::CDAB << 23.5 << 100.0;
    QTest::newRow("0x47F12000 ABCD") << QByteArray::fromHex("01030847F12000C2C800000000") << WordOrder::ABCD << 123456.0
                                     << -100.0;
    QTest::newRow("0x47F12000 CDAB") << QByteArray::fromHex("010308200047F10000C2C80000") << WordOrder::CDAB << 123456.0
                                     << -100.0;
}

void TestValues::floats()
{
    QFETCH(QByteArray, reply);
    QFETCH(WordOrder, order);
    QFETCH(double, first);
    QFETCH(double, second);
    QCOMPARE(double(*Values::floatAt(reply, 0, order)), first);
    QCOMPARE(double(*Values::floatAt(reply, 1, order)), second);
    QVERIFY(!Values::floatAt(reply, 3, order));
    QVERIFY(!Values::floatAt(reply.left(10), 1, order));
}

void TestValues::floatToWords_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<WordOrder>("order");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::newRow("20.0 ABCD") << 20.0f << WordOrder::ABCD << QVector<quint16>{0x41A0, 0x0000};
    QTest::newRow("20.0 CDAB") << 20.0f << WordOrder::CDAB << QVector<quint16>{0x0000, 0x41A0};
    QTest::newRow("setpoint 100") << 100.0f << WordOrder::CDAB << QVector<quint16>{0x0000, 0x42C8};
    QTest::newRow("hysteresis 2") << 2.0f << WordOrder::CDAB << QVector<quint16>{0x0000, 0x4000};
    QTest::newRow("123456 CDAB") << 123456.0f << WordOrder::CDAB << QVector<quint16>{0x2000, 0x47F1};
}

void TestValues::floatToWords()
{
    QFETCH(float, value);
    QFETCH(WordOrder, order);
    QFETCH(QVector<quint16>, words);
    QCOMPARE(Values::floatToWords(value, order), words);
}

void TestValues::offsets_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QVector<quint16>>("pair");
    QTest::newRow("-1.5") << -1.5 << QVector<quint16>{150, 0};
    QTest::newRow("1.5") << 1.5 << QVector<quint16>{0, 150};
    QTest::newRow("0") << 0.0 << QVector<quint16>{0, 0};
    // 2.3 x 100 is 229.999... in binary: truncation would write 229.
    QTest::newRow("2.3 rounds") << 2.3 << QVector<quint16>{0, 230};
    QTest::newRow("-0.3") << -0.3 << QVector<quint16>{30, 0};
    QTest::newRow("-9.7") << -9.7 << QVector<quint16>{970, 0};
}

void TestValues::offsets()
{
    QFETCH(double, offset);
    QFETCH(QVector<quint16>, pair);
    QCOMPARE(Values::offsetToPair(offset), pair);
    QCOMPARE(Values::offsetFromPair(pair[0], pair[1]), std::round(offset * 100) / 100);
}

void TestValues::texts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    const QByteArray head = QByteArray::fromHex("010310");
    QTest::newRow("zero-terminated") << head + QByteArray("HT-40\0\0\0\0\0\0\0\0\0\0\0", 16) + "cc" << true << "HT-40";
    QTest::newRow("16 characters, no zero") << head + "ABCDEFGHIJKLMNOP" + "cc" << true << "ABCDEFGHIJKLMNOP";
    QTest::newRow("first byte zero") << head + QByteArray(16, '\0') + "cc" << true << "";
    QTest::newRow("latin-1") << head + QByteArray("\xB5m\0", 3) << true << QString::fromUtf8("µm");
    QTest::newRow("ends before zero") << head + "ABC" << false << "";
    QTest::newRow("no data") << head << false << "";
}

void TestValues::texts()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const auto decoded = Values::text(reply);
    QCOMPARE(decoded.has_value(), ok);
    if (ok)
        QCOMPARE(*decoded, text);
}

void TestValues::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString r(QChar::ReplacementCharacter);
    QTest::newRow("plain") << "RUVI-M47 V3.07"
                           << "RUVI-M47 V3.07";
    QTest::newRow("markup is no control") << "<h1>BIG</h1>"
                                          << "<h1>BIG</h1>";
    QTest::newRow("tab, line feed, carriage return") << "a\tb\nc\rd"
                                                     << "a" + r + "b" + r + "c" + r + "d";
    QTest::newRow("0x01, DEL and 0x9B") << QString::fromLatin1("\x01X\x7f\x9b") << r + "X" + r + r;
    QTest::newRow("latin-1 letters stay") << QString::fromLatin1("\xB5m \xE9t\xE9") << QString::fromUtf8("µm été");
}

void TestValues::printable()
{
    QFETCH(QString, text);
    QTEST(Values::printable(text), "shown");
}

void TestValues::wordsAndDates()
{
    const QByteArray reply = QByteArray::fromHex("010308000000960000001E");
    QCOMPARE(*Values::words(reply, 4), (QVector<quint16>{0, 150, 0, 30}));
    QVERIFY(!Values::words(reply, 5));
    QCOMPARE(Values::wordsPresent(reply, 5).size(), 4);
    QCOMPARE(*Values::word(QByteArray::fromHex("01030200057847"), 0), quint16(5));
    QCOMPARE(*Values::word(QByteArray::fromHex("010302FFFE0000"), 0), quint16(65534));

    const Values::Date date = Values::dateFromWords(2018, 0x0814);
    QCOMPARE(date.year, 2018);
    QCOMPARE(date.month, 8);
    QCOMPARE(date.day, 20);
    QVERIFY(date.isValid());
    QVERIFY(!Values::dateFromWords(2023, 0x021D).isValid()); // 29 February of a common year
    QVERIFY(Values::dateFromWords(2024, 0x021D).isValid());
    QVERIFY(!Values::dateFromWords(0, 0x0D20).isValid());
    QCOMPARE(Values::offsetFromPair(0, 150), 1.5);
    QCOMPARE(Values::offsetFromPair(30, 0), -0.3);
}

QTEST_APPLESS_MAIN(TestValues)
#include "tst_values.moc"
