// The record's files byte for byte, on a desktop whose locale writes decimals with a comma:
// Save record's rows, the journal and its recovery, the full export, and writes that fail
// (a quota, a full disk) without touching the earlier file.
#include "checkedfile.h"
#include "commalocale.h"
#include "connectionrecord.h"
#include "fulldisk.h"
#include "fullrecord.h"
#include "journal.h"
#include "recordlog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

class TestRecordFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowBytes_data();
    void rowBytes();
    void exportBytes();
    void exportKeepsEachUnitInItsColumn();
    void journalName_data();
    void journalName();
    void journalWritesEachRowAtOnce();
    void journalRead_data();
    void journalRead();
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void fullTmpfsKeepsEarlierFile_data();
    void fullTmpfsKeepsEarlierFile();
    void journalOnFullDiskKeepsWholeRows();
    void journalOnFullDiskNamesWhy();
    void recordCountsUnsavedRows();
    void nextConnectionLeavesUnsavedJournal();
};

namespace {

// 2026-04-20 17:41:29 UTC: 19:41:29 summer time in Central Europe.
constexpr qint64 aprilMsecs = 1776706889000;
// 2026-01-15 08:00:00.250 UTC: 09:00:00.250 winter time.
constexpr qint64 januaryMsecs = 1768464000250;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

const QByteArray header("Time,OUT1,OUT2\r\n");
const QByteArray oldContents("the earlier file\r\n");

// The system's words for an error, in the desktop's language as the program gives them.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

RecordLog rowsOf(int count)
{
    RecordLog log;
    for (int i = 0; i < count; ++i)
        log.append(aprilMsecs + qint64(i) * 1000, 20 + i * 0.01, -5);
    return log;
}

FullRecord readingsOf(int count)
{
    FullRecord record;
    for (int i = 0; i < count; ++i)
        record.append(aprilMsecs + qint64(i) * 1000, {21.5, 40, 21.5, 40}, {"Temp [C]", "RH [%]", "OUT1", "OUT2"});
    return record;
}

Journal::Name deviceName(const QString &serial = "SN-1")
{
    return {QDateTime::fromMSecsSinceEpoch(aprilMsecs), 7, serial};
}

} // namespace

void TestRecordFiles::initTestCase()
{
    // A zone with an offset and summer time; a POSIX rule needs no zone files.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    // The application object has taken the desktop's locale for the C library.
    QVERIFY(CommaLocale::inForce());
    QCOMPARE(QLocale().decimalPoint(), QChar(','));
}

void TestRecordFiles::rowBytes_data()
{
    QTest::addColumn<double>("out1");
    QTest::addColumn<double>("out2");
    QTest::addColumn<QByteArray>("fields");
    QTest::newRow("two decimals, a minus") << 23.5 << -4.25 << QByteArray("23.50,-4.25");
    QTest::newRow("rounded, whole number") << -3.456 << 12.0 << QByteArray("-3.46,12.00");
    QTest::newRow("as the device's single precision rounds") << 1234567.891 << 0.005 << QByteArray("1234567.88,0.00");
    QTest::newRow("negative zero as the C library writes it") << -0.001 << 0.0 << QByteArray("-0.00,0.00");
    QTest::newRow("not a number: empty") << notANumber << 1.0 << QByteArray(",1.00");
    QTest::newRow("infinities: empty") << infinity << -infinity << QByteArray(",");
    QTest::newRow("near the single-precision limit: every digit")
        << 1e38 << 2.0 << QByteArray("99999996802856924650656260769173209088.00,2.00");
    QTest::newRow("beyond single precision: no reading") << 3.5e38 << 2.0 << QByteArray(",2.00");
}

// Save record and the journal write the same row.
void TestRecordFiles::rowBytes()
{
    QFETCH(double, out1);
    QFETCH(double, out2);
    QFETCH(QByteArray, fields);
    const QByteArray row = "04/20 19:41:29," + fields + "\r\n";

    RecordLog log;
    log.append(aprilMsecs, out1, out2);
    QCOMPARE(log.toCsv(), header + row);

    QTemporaryDir dir;
    Journal journal;
    QString error;
    QVERIFY2(journal.open(dir.path(), deviceName(), &error), qPrintable(error));
    QVERIFY2(journal.append(aprilMsecs, out1, out2, &error), qPrintable(error));
    QCOMPARE(contents(journal.path()), header + row);
    const auto read = Journal::read(journal.path(), &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->rows, 1);
    QCOMPARE(read->leftOut, 0);
}

void TestRecordFiles::exportBytes()
{
    FullRecord record;
    const QStringList columns{"Temp [℃]", "RelHum [%]", "OUT1 Temp (T) [℃]", "OUT2 RelHum (RH) [%]"};
    record.append(aprilMsecs, {21.5, 45.123, 21.5, 45.123}, columns);
    record.append(aprilMsecs + 1001, {-0.001, notANumber, 1234567.891, infinity}, columns);
    // In arrival order, whatever the clock did; too few values: the rest not read.
    record.append(januaryMsecs, {1e38, 0}, columns);
    QCOMPARE(record.size(), std::size_t(3));
    QCOMPARE(record.toCsv(7, "SN, 1"), QByteArray("Device ID,7\r\n"
                                                  "Serial number,\"SN, 1\"\r\n"
                                                  "Time,Temp [℃],RelHum [%],OUT1 Temp (T) [℃],OUT2 RelHum (RH) [%]\r\n"
                                                  "2026-04-20T19:41:29.000+02:00,21.5,45.123,21.5,45.123\r\n"
                                                  "2026-04-20T19:41:30.001+02:00,-0.001,,1234567.9,\r\n"
                                                  "2026-01-15T09:00:00.250+01:00,1e+38,0,,\r\n"));

    QTemporaryDir dir;
    QString error;
    QVERIFY2(record.save(dir.filePath("full.csv"), 7, "SN, 1", &error), qPrintable(error));
    QCOMPARE(contents(dir.filePath("full.csv")), record.toCsv(7, "SN, 1"));
}

// A unit system changed during the connection: each value stays under its own unit.
void TestRecordFiles::exportKeepsEachUnitInItsColumn()
{
    FullRecord record;
    record.append(aprilMsecs, {20, 50}, {"Temp [℃]", "RelHum [%]"});
    record.append(aprilMsecs + 1000, {68, 50}, {"Temp [℉]", "RelHum [%]"});
    record.append(aprilMsecs + 2000, {21, 51}, {"Temp [℃]", "RelHum [%]"});
    const QList<QByteArray> lines = record.toCsv(1, "A").split('\n');
    QCOMPARE(
        lines.mid(2),
        (QList<QByteArray>{"Time,Temp [℃],RelHum [%],Temp [℉]\r", "2026-04-20T19:41:29.000+02:00,20,50,\r",
                           "2026-04-20T19:41:30.000+02:00,,50,68\r", "2026-04-20T19:41:31.000+02:00,21,51,\r", ""}));
}

void TestRecordFiles::journalName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("proposed"); // Save record's proposal
    QTest::newRow("plain") << "SN-1"
                           << "20260420-194129-id7-SN-1.csv"
                           << "ruvi-SN-1-20260420-1941.csv";
    QTest::newRow("a path and spaces") << "../A B/C"
                                       << "20260420-194129-id7-_._A_B_C.csv"
                                       << "ruvi-_._A_B_C-20260420-1941.csv";
    QTest::newRow("control characters and markup") << "<b>\x01\n"
                                                   << "20260420-194129-id7-_b___.csv"
                                                   << "ruvi-_b___-20260420-1941.csv";
    QTest::newRow("none") << ""
                          << "20260420-194129-id7-unknown.csv"
                          << "ruvi-unknown-20260420-1941.csv";
}

void TestRecordFiles::journalName()
{
    QFETCH(QString, serial);
    QFETCH(QString, fileName);
    QFETCH(QString, proposed);
    const Journal::Name name = deviceName(serial);
    QCOMPARE(Journal::fileName(name), fileName);
    const auto parsed = Journal::parseName(fileName);
    QVERIFY(parsed);
    QCOMPARE(parsed->start, name.start);
    QCOMPARE(parsed->id, 7);
    QCOMPARE(Journal::fileName(*parsed), fileName);
    QCOMPARE(ConnectionRecord::proposedName(serial, name.start, false), proposed);
    QVERIFY(!Journal::parseName("notes.csv"));
}

void TestRecordFiles::journalWritesEachRowAtOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("data/journal");
    Journal journal;
    QString error;
    QVERIFY2(journal.open(folder, deviceName(), &error), qPrintable(error));
    QCOMPARE(journal.path(), QDir(folder).filePath("20260420-194129-id7-SN-1.csv"));
    QCOMPARE(contents(journal.path()), header);

    QVERIFY(journal.append(aprilMsecs, 1, 2, &error));
    // A clock set back: the rows stay in arrival order.
    QVERIFY(journal.append(aprilMsecs - 300000, 3, 4, &error));
    const QByteArray rows = header + "04/20 19:41:29,1.00,2.00\r\n04/20 19:36:29,3.00,4.00\r\n";
    QCOMPARE(contents(journal.path()), rows);

    // A second connection to the device within the same second gets a journal of its own.
    Journal second;
    QVERIFY2(second.open(folder, deviceName(), &error), qPrintable(error));
    QVERIFY(second.path() != journal.path());
    QVERIFY(second.remove(&error));

    // Locked while this program holds it, also once closed; a recovery then skips it.
    journal.close();
    QVERIFY(!Journal::claim(journal.path()));
    const QString path = journal.path();
    journal.release();
    QCOMPARE(contents(path), rows);
    QVERIFY(Journal::claim(path));
    QCOMPARE(Journal::listIn(folder), QStringList{path});
}

void TestRecordFiles::journalRead_data()
{
    const QByteArray row1("04/20 19:41:29,1.00,2.00\r\n");
    const QByteArray row2("04/20 19:41:30,-3.00,\r\n");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QByteArray>("kept"); // after the header
    QTest::addColumn<int>("leftOut");
    QTest::newRow("whole") << header + row1 + row2 << row1 + row2 << 0;
    QTest::newRow("cut mid-row") << header + row1 + row2.left(9) << row1 << 1;
    QTest::newRow("cut between CR and LF") << header + row1 + row2.chopped(1) << row1 << 1;
    QTest::newRow("zeros after a power cut") << header + row1 + QByteArray(512, '\0') << row1 << 1;
    QTest::newRow("a damaged line between rows") << header + row1 + "04/2#\r\n" + row2 << row1 + row2 << 1;
    QTest::newRow("a row with a comma decimal") << header + "04/20 19:41:29,1,00,2\r\n" + row2 << row2 << 1;
    QTest::newRow("the header cut") << header.left(7) << QByteArray() << 1;
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0;
}

void TestRecordFiles::journalRead()
{
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, kept);
    QFETCH(int, leftOut);
    QTemporaryDir dir;
    const QString path = dir.filePath(Journal::fileName(deviceName()));
    QVERIFY(writeFile(path, journal));
    QString error;
    const auto read = Journal::read(path, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->text, header + kept);
    QCOMPARE(read->rows, int(kept.count('\n')));
    QCOMPARE(read->leftOut, leftOut);
    if (read->rows > 0) {
        QCOMPARE(read->firstTime, kept.left(14));
        QCOMPARE(read->lastTime, kept.mid(kept.lastIndexOf('\n', kept.size() - 2) + 1, 14));
    }
    QVERIFY(!Journal::read(dir.filePath("missing.csv"), &error));
    QVERIFY(error.contains("missing.csv"));
}

void TestRecordFiles::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    // QSaveFile buffers 16 kB: a smaller file fails only at the flush before the commit.
    QTest::newRow("record, caught at the flush") << "record" << 300;
    QTest::newRow("record, caught at a write") << "record" << 3000;
    QTest::newRow("export, caught at the flush") << "export" << 150;
    QTest::newRow("export, caught at a write") << "export" << 3000;
    QTest::newRow("recovered journal") << "journal" << 300;
}

// A quota: the write, the flush or the commit fails, and the earlier file stays as it was.
void TestRecordFiles::failedWriteKeepsEarlierFile()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath("record.csv");
    QVERIFY(writeFile(path, oldContents));
    const RecordLog log = rowsOf(count);
    const FullRecord readings = readingsOf(count);
    QVERIFY(log.toCsv().size() > 4096 && readings.toCsv(7, "SN").size() > 4096);

    QString error;
    bool written = true;
    {
        FullDisk::FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        written = file == "record"   ? log.save(path, &error)
                  : file == "export" ? readings.save(path, 7, "SN", &error)
                                     : CheckedFile::writeAll(path, log.toCsv(), &error);
    }
    QVERIFY(!written);
    QVERIFY2(error == path + ": " + reason(EFBIG), qPrintable(error));
    QCOMPARE(contents(path), oldContents);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"record.csv"});
    // With room again the same save goes through.
    QVERIFY2(log.save(path, &error), qPrintable(error));
    QCOMPARE(contents(path), log.toCsv());
}

void TestRecordFiles::fullTmpfsKeepsEarlierFile_data()
{
    QTest::addColumn<int>("filler"); // kB of the 64 kB taken before the save
    QTest::addColumn<int>("count");
    QTest::newRow("larger than the disk") << 0 << 3000;
    QTest::newRow("fits the write buffer, not the disk") << 56 << 300;
}

void TestRecordFiles::fullTmpfsKeepsEarlierFile()
{
    QFETCH(int, filler);
    QFETCH(int, count);
    FullDisk::SmallTmpfs disk(64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString path = QDir(disk.path()).filePath("record.csv");
    QVERIFY(writeFile(path, oldContents));
    if (filler > 0)
        QVERIFY(writeFile(QDir(disk.path()).filePath("filler"), QByteArray(filler * 1024, 'x')));
    const RecordLog log = rowsOf(count);
    QString error;
    QVERIFY(!log.save(path, &error));
    QVERIFY2(error == path + ": " + reason(ENOSPC), qPrintable(error));
    QCOMPARE(contents(path), oldContents);
}

// The fault: a journal's folder on a full disk was said to be "locked by another program".
void TestRecordFiles::journalOnFullDiskNamesWhy()
{
    FullDisk::SmallTmpfs disk(64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    QFile filler(QDir(disk.path()).filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(512, 'x')) == 512)
        ;
    Journal journal;
    QString error;
    QVERIFY(!journal.open(disk.path(), deviceName(), &error));
    QVERIFY2(error.contains(reason(ENOSPC)) && !error.contains("another program"), qPrintable(error));
}

// The journal on a full disk: the rows it took stay whole, and recovery keeps them.
void TestRecordFiles::journalOnFullDiskKeepsWholeRows()
{
    QTemporaryDir dir;
    Journal journal;
    QString error;
    QVERIFY2(journal.open(dir.path(), deviceName(), &error), qPrintable(error));
    int taken = 0;
    {
        FullDisk::FileSizeLimit limit(1000);
        QVERIFY(limit.isActive());
        while (taken < 100 && journal.append(aprilMsecs + taken * 1000, 1, 2, &error))
            ++taken;
    }
    QVERIFY2(taken > 10 && taken < 100, qPrintable(QString::number(taken)));
    QVERIFY2(error == journal.path() + ": " + reason(EFBIG), qPrintable(error));
    const auto read = Journal::read(journal.path(), &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->rows, taken);
    QVERIFY(read->leftOut <= 1);
}

void TestRecordFiles::recordCountsUnsavedRows()
{
    QTemporaryDir dir;
    ConnectionRecord record;
    QVERIFY(!record.isHeld());
    QString error;
    const ConnectionRecord::Device device{7, "SN-1", QDateTime::fromMSecsSinceEpoch(aprilMsecs)};
    QVERIFY2(record.start(device, dir.path(), &error), qPrintable(error));
    QVERIFY(record.isHeld());
    const QString journal = record.journalPath();
    for (int i = 0; i < 3; ++i)
        QVERIFY(record.addRow(aprilMsecs + i * 1000, i, 1, &error));
    QCOMPARE(record.unsavedRows(), 3);
    QVERIFY2(record.save(dir.filePath("saved.csv"), &error), qPrintable(error));
    QCOMPARE(record.unsavedRows(), 0);
    // Saved while connected: the journal goes on.
    QVERIFY(record.addRow(aprilMsecs + 3000, 3, 1, &error));
    QCOMPARE(record.unsavedRows(), 1);
    QCOMPARE(Journal::read(journal, &error)->rows, 4);

    // The connection ends with a row unsaved: the journal stays until the user's word.
    record.end();
    QVERIFY(QFile::exists(journal));
    QVERIFY(!record.save(dir.filePath("missing/saved.csv"), &error));
    QCOMPARE(record.unsavedRows(), 1);
    QVERIFY(QFile::exists(journal));
    QVERIFY2(record.save(dir.filePath("saved.csv"), &error), qPrintable(error));
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(record.rowCount(), 4);

    // Discarded after the end: the journal goes, the rows stay in memory.
    QVERIFY(record.start(device, dir.path(), &error));
    QVERIFY(record.addRow(aprilMsecs, 1, 1, &error));
    record.end();
    QVERIFY(QFile::exists(record.journalPath()));
    const QString second = record.journalPath();
    record.discard();
    QVERIFY(!QFile::exists(second));
    QCOMPARE(record.unsavedRows(), 0);
    QCOMPARE(record.rowCount(), 1);
}

// Should a new connection start with rows unsaved, their journal stays to be offered later.
void TestRecordFiles::nextConnectionLeavesUnsavedJournal()
{
    QTemporaryDir dir;
    ConnectionRecord record;
    QString error;
    QVERIFY(record.start({7, "A", QDateTime::fromMSecsSinceEpoch(aprilMsecs)}, dir.path(), &error));
    QVERIFY(record.addRow(aprilMsecs, 1, 1, &error));
    const QString first = record.journalPath();
    QVERIFY(record.start({7, "A", QDateTime::fromMSecsSinceEpoch(aprilMsecs + 60000)}, dir.path(), &error));
    QVERIFY(QFile::exists(first));
    QVERIFY(Journal::claim(first));
    QCOMPARE(record.rowCount(), 0);
    // A journal that cannot be written: the rows stay in memory, the failure said once.
    {
        FullDisk::FileSizeLimit limit(200);
        int failures = 0;
        for (int i = 0; i < 20; ++i)
            failures += record.addRow(aprilMsecs + i * 1000, 1, 1, &error) ? 0 : 1;
        QCOMPARE(failures, 1);
    }
    QCOMPARE(record.rowCount(), 20);
    QVERIFY(!record.isJournaled());
}

QTEST_COMMA_LOCALE_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
