// The window's record without a window: rows at the interval, and the question about rows not
// yet saved with each of its answers.
#include "recordkeeper.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestRecordKeeper : public QObject
{
    Q_OBJECT

private slots:
    void rowsAtTheInterval();
    void settle_data();
    void settle();
    void statusAfterSaving_data();
    void statusAfterSaving();
};

namespace {

// A keeper journaling into dir, with the answers given and the questions noted.
struct Keeper
{
    explicit Keeper(const QTemporaryDir &dir)
    {
        keeper.setJournalFolder(dir.filePath("journal"));
        RecordKeeper::Asks asks;
        asks.fileName = [this](RecordKeeper::File, const QString &, const QString &) { return path; };
        asks.unsaved = [this](const QString &question) {
            questions << question;
            return answer;
        };
        asks.recovered = [](const QString &) { return RecordKeeper::Offer::Later; };
        asks.warn = [this](const QString &message) { warnings << message; };
        keeper.setAsks(asks);
    }
    void readings(int count)
    {
        for (int i = 0; i < count; ++i)
            keeper.addReading(1776700000000 + i * 1000, {21.5, 45}, 21.5, 45, {"Temp (T) [℃]", "RelHum (RH) [%]"});
    }

    RecordKeeper keeper;
    QString path;
    RecordKeeper::Answer answer = RecordKeeper::Answer::Cancel;
    QStringList questions;
    QStringList warnings;
};

} // namespace

void TestRecordKeeper::rowsAtTheInterval()
{
    QTemporaryDir dir;
    Keeper k(dir);
    k.keeper.setInterval(3);
    k.keeper.start(1, "RV1");
    k.readings(7);
    QCOMPARE(k.keeper.record().rowCount(), 2);
    QCOMPARE(int(k.keeper.record().readingCount()), 7);
    // A new interval counts again from its first reading.
    k.keeper.setInterval(2);
    k.readings(1);
    QCOMPARE(k.keeper.record().rowCount(), 2);
    k.readings(1);
    QCOMPARE(k.keeper.record().rowCount(), 3);
    k.keeper.end();
    QVERIFY(k.warnings.isEmpty());
}

void TestRecordKeeper::settle_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("named"); // a file name is given to a Save
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("unsaved");
    QTest::newRow("save") << int(RecordKeeper::Answer::Save) << true << true << 0;
    QTest::newRow("save, dialog cancelled") << int(RecordKeeper::Answer::Save) << false << false << 2;
    QTest::newRow("discard") << int(RecordKeeper::Answer::Discard) << false << true << 0;
    QTest::newRow("cancel") << int(RecordKeeper::Answer::Cancel) << false << false << 2;
}

void TestRecordKeeper::settle()
{
    QFETCH(int, answer);
    QFETCH(bool, named);
    QFETCH(bool, settled);
    QFETCH(int, unsaved);
    QTemporaryDir dir;
    Keeper k(dir);
    QVERIFY(k.keeper.settle("connecting"));
    QVERIFY(k.questions.isEmpty());

    k.keeper.start(1, "RV1");
    k.readings(2);
    k.answer = RecordKeeper::Answer(answer);
    k.path = named ? dir.filePath("kept.csv") : QString();
    QCOMPARE(k.keeper.settle("connecting"), settled);
    QCOMPARE(k.questions, QStringList{"The record holds 2 rows not yet saved. Save them before connecting?"});
    QCOMPARE(k.keeper.record().unsavedRows(), unsaved);
    QCOMPARE(QFile::exists(dir.filePath("kept.csv")), named);
    if (named)
        QCOMPARE(QFile(dir.filePath("kept.csv")).size(), qint64(k.keeper.record().log().toCsv().size()));
    QVERIFY(k.warnings.isEmpty());
    k.keeper.end();
}

void TestRecordKeeper::statusAfterSaving_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("file"); // in the test's folder; empty: the dialog cancelled
    QTest::addColumn<QStringList>("status");
    QTest::newRow("saved") << false << "kept.csv" << QStringList{"Record saved to kept.csv"};
    QTest::newRow("not saved") << false << "missing/kept.csv" << QStringList{"Record not saved"};
    QTest::newRow("exported") << true << "full.csv" << QStringList{"Full record exported to full.csv"};
    // After its box, the status bar stayed blank.
    QTest::newRow("not exported") << true << "missing/full.csv" << QStringList{"Full record not exported"};
    QTest::newRow("cancelled") << true << QString() << QStringList{};
}

// What became of a save or an export stays in the status bar once its box is gone.
void TestRecordKeeper::statusAfterSaving()
{
    QFETCH(bool, exporting);
    QFETCH(QString, file);
    QFETCH(QStringList, status);
    QTemporaryDir dir;
    Keeper k(dir);
    k.keeper.start(1, "RV1");
    k.readings(2);
    k.path = file.isEmpty() ? QString() : dir.filePath(file);
    QSignalSpy told(&k.keeper, &RecordKeeper::told);
    exporting ? k.keeper.exportFullRecord() : k.keeper.saveRecord();
    QStringList shown;
    for (const QList<QVariant> &signal : told)
        shown << signal.at(0).toString();
    QCOMPARE(shown, status);
    QCOMPARE(k.warnings.size(), status.value(0).contains(" not ") ? 1 : 0);
    k.keeper.end();
}

QTEST_GUILESS_MAIN(TestRecordKeeper)
#include "tst_recordkeeper.moc"
