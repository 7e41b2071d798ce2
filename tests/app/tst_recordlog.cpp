#include "recordlog.h"

#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

class TestRecordLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csv_data();
    void csv();
    void savesWholeRecordEachTime();
    void unwritableFileKeepsRecord();
};

namespace {
// 2026-04-20 17:41:29 UTC
constexpr qint64 aprilMsecs = 1776706889000;
} // namespace

void TestRecordLog::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TestRecordLog::csv_data()
{
    QTest::addColumn<QVector<double>>("values"); // out1, out2 per row, one second apart
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no rows: header only") << QVector<double>{} << QByteArray("Time,OUT1,OUT2\r\n");
    QTest::newRow("two decimals, rounding, negatives")
        << QVector<double>{23.5, -4.25, 12, -3.456}
        << QByteArray("Time,OUT1,OUT2\r\n04/20 17:41:29,23.50,-4.25\r\n04/20 17:41:30,12.00,-3.46\r\n");
}

void TestRecordLog::csv()
{
    QFETCH(QVector<double>, values);
    QFETCH(QByteArray, expected);
    RecordLog log;
    for (int i = 0; i + 1 < values.size(); i += 2)
        log.append(aprilMsecs + i / 2 * 1000, values[i], values[i + 1]);
    QCOMPARE(log.toCsv(), expected);

    RecordLog crossing;
    crossing.append(aprilMsecs + 30 * 1000, 1, 2);                        // 17:41:59
    crossing.append(aprilMsecs + 31 * 1000, 1, 2);                        // 17:42:00
    crossing.append(aprilMsecs + (6 * 3600 + 18 * 60 + 31) * 1000, 1, 2); // next day 00:00:00
    QCOMPARE(crossing.toCsv(), QByteArray("Time,OUT1,OUT2\r\n04/20 17:41:59,1.00,2.00\r\n"
                                          "04/20 17:42:00,1.00,2.00\r\n04/21 00:00:00,1.00,2.00\r\n"));
}

void TestRecordLog::savesWholeRecordEachTime()
{
    QTemporaryDir dir;
    RecordLog log;
    log.append(aprilMsecs, 1, 2);
    QString error;
    QVERIFY(log.save(dir.filePath("first.csv"), &error));
    log.append(aprilMsecs + 1000, 3, 4);
    QVERIFY(log.save(dir.filePath("second.csv"), &error));
    QFile second(dir.filePath("second.csv"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(),
             QByteArray("Time,OUT1,OUT2\r\n04/20 17:41:29,1.00,2.00\r\n04/20 17:41:30,3.00,4.00\r\n"));
}

void TestRecordLog::unwritableFileKeepsRecord()
{
    QTemporaryDir dir;
    RecordLog log;
    log.append(aprilMsecs, 1, 2);
    QString error;
    QVERIFY(!log.save(dir.path(), &error));
    QVERIFY2(error.startsWith(dir.path()), qPrintable(error));
    QVERIFY(!log.save(dir.filePath("missing/record.csv"), &error));
    QVERIFY(error.contains("missing/record.csv"));
    QCOMPARE(log.size(), 1);
}

QTEST_APPLESS_MAIN(TestRecordLog)
#include "tst_recordlog.moc"
