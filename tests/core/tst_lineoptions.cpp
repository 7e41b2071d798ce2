#include "constant.h"
#include "lineoptions.h"

#include <QtTest>

// The line settings as typed on a command line: every accepted form, and the near misses.
class TestLineOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void everyFrameNameIsItsIndex();
};

void TestLineOptions::parse_data()
{
    QTest::addColumn<QString>("kind"); // id, baud or frame
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index"); // -1: refused
    QTest::newRow("id 1") << "id"
                          << "1" << 1;
    QTest::newRow("id 247") << "id"
                            << "247" << 247;
    QTest::newRow("id 0") << "id"
                          << "0" << -1;
    QTest::newRow("id 248") << "id"
                            << "248" << -1;
    QTest::newRow("id with a sign") << "id"
                                    << "+7" << -1;
    QTest::newRow("id in hex") << "id"
                               << "0x07" << -1;
    QTest::newRow("id with a space") << "id"
                                     << "7 " << -1;
    QTest::newRow("id empty") << "id"
                              << "" << -1;

    QTest::newRow("baud 9600") << "baud"
                               << "9600" << 0;
    QTest::newRow("baud 115200") << "baud"
                                 << "115200" << 4;
    QTest::newRow("baud 57600") << "baud"
                                << "57600" << 3;
    QTest::newRow("baud not in the table") << "baud"
                                           << "4800" << -1;
    QTest::newRow("baud beyond the table") << "baud"
                                           << "230400" << -1;
    QTest::newRow("baud as an index") << "baud"
                                      << "0" << -1;
    QTest::newRow("baud with a unit") << "baud"
                                      << "9600bd" << -1;
    QTest::newRow("baud with a decimal point") << "baud"
                                               << "9600.0" << -1;

    QTest::newRow("frame N81") << "frame"
                               << "N81" << 0;
    QTest::newRow("frame lower case") << "frame"
                                      << "e82" << 3;
    QTest::newRow("frame index 5") << "frame"
                                   << "5" << 5;
    QTest::newRow("frame index 6") << "frame"
                                   << "6" << -1;
    QTest::newRow("frame as the dialog writes it") << "frame"
                                                   << "N, 8, 1" << -1;
    QTest::newRow("frame with seven data bits") << "frame"
                                                << "N71" << -1;
    QTest::newRow("frame with a space") << "frame"
                                        << " O81" << -1;
    QTest::newRow("frame empty") << "frame"
                                 << "" << -1;
}

void TestLineOptions::parse()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, index);
    const std::optional<int> parsed = kind == "id"     ? LineOptions::deviceId(text)
                                      : kind == "baud" ? LineOptions::baudRateIndex(text)
                                                       : LineOptions::dataFrameIndex(text);
    QCOMPARE(parsed.value_or(-1), index);
}

// The names follow the dialog's data frames: parity in Constant::parity, two stop bits at odd indexes.
void TestLineOptions::everyFrameNameIsItsIndex()
{
    QCOMPARE(LineOptions::frameNames.size(), Constant::parity.size());
    const QString parities = "NNEEOO";
    for (int i = 0; i < LineOptions::frameNames.size(); ++i) {
        const QString name = LineOptions::frameNames.at(i);
        QCOMPARE(LineOptions::dataFrameIndex(name).value_or(-1), i);
        QCOMPARE(name.at(0), parities.at(i));
        QCOMPARE(name.at(2), QChar(i % 2 ? '2' : '1'));
    }
}

QTEST_APPLESS_MAIN(TestLineOptions)
#include "tst_lineoptions.moc"
