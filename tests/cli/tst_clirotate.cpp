// ruvi-cli log --rotate: new record files once a file reaches a small size, and at a local
// midnight brought near with a time zone made for the test; each file whole on its own (the
// device, the header, whole rows), and every row in one file only, in order.
#include "clirig.h"

#include <QDir>
#include <QtTest>
#include <csignal>

using namespace CliRig;

namespace {

constexpr int waitMs = 90000;

// In the order of their first rows: the names of files opened in the same second differ by a
// number, which does not sort as the time does.
QStringList filesInOrder(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList({"ruvi-R-1-id1-*.csv"}, QDir::Files))
        files << QDir(folder).filePath(name);
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return fileLines(a).value(3) < fileLines(b).value(3); });
    return files;
}

// Each file's rows after its own header, checked; the times of them all in file order.
QStringList checkedRows(const QStringList &files, QString *problem)
{
    QStringList rows;
    QString header;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.readAll().endsWith("\r\n")) {
            *problem = path + " does not end with a whole row";
            return {};
        }
        const QStringList lines = fileLines(path);
        if (lines.size() < 4 || lines.at(0) != "Device ID,1" || lines.at(1) != "Serial number,R-1" ||
            !lines.at(2).startsWith("Time,") || (!header.isEmpty() && lines.at(2) != header)) {
            *problem = path + ": " + lines.mid(0, 3).join(" | ");
            return {};
        }
        header = lines.at(2);
        for (const QString &row : lines.mid(3)) {
            if (row.count(',') != header.count(',')) {
                *problem = path + ": row " + row;
                return {};
            }
            rows << row;
        }
    }
    return rows;
}

QStringList times(const QStringList &rows)
{
    QStringList list;
    for (const QString &row : rows)
        list << row.section(',', 0, 0);
    return list;
}

} // namespace

class TestCliRotate : public QObject
{
    Q_OBJECT

private slots:
    void bySize();
    void atMidnight();
};

void TestCliRotate::bySize()
{
    Line line({device("id=1,baud=115200,serial=R-1")});
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start({"log", "--port", line.port(), "--device", "id=1,baud=115200", "--interval", "0", "--csv",
                       dir.path(), "--rotate", "2k"}));
    QTRY_VERIFY_WITH_TIMEOUT(filesInOrder(dir.path()).size() >= 4, waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);
    QString problem;
    const QStringList files = filesInOrder(dir.path());
    const QStringList rows = checkedRows(files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Every file but the last reached the size with its last row, and not before.
    for (const QString &path : files.mid(0, files.size() - 1)) {
        const qint64 size = QFileInfo(path).size();
        const qint64 lastRow = fileLines(path).at(fileLines(path).size() - 2).size() + 2;
        QVERIFY2(size >= 2048 && size - lastRow < 2048, qPrintable(QString("%1: %2 bytes").arg(path).arg(size)));
    }
    QStringList sorted = times(rows);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(times(rows), sorted);
    QCOMPARE(QSet<QString>(sorted.begin(), sorted.end()).size(), sorted.size());
}

void TestCliRotate::atMidnight()
{
    // A zone whose local time is 23:59 now: local midnight comes with the next whole UTC minute.
    // Waits for a minute with room left in it, so that a few readings come before midnight.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc().time().second() < 45, waitMs);
    const QTime utc = QDateTime::currentDateTimeUtc().time();
    int offsetMinutes = (23 * 60 + 59 - (utc.hour() * 60 + utc.minute()) + 24 * 60) % (24 * 60);
    if (offsetMinutes > 12 * 60)
        offsetMinutes -= 24 * 60;
    // POSIX time zones count west of Greenwich as positive.
    const int west = -offsetMinutes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", QString("RUV%1%2:%3")
                                 .arg(west < 0 ? "-" : "+")
                                 .arg(std::abs(west) / 60)
                                 .arg(std::abs(west) % 60, 2, 10, QChar('0')));

    Line line({device("id=1,serial=R-1")});
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start({"log", "--port", line.port(), "--device", "id=1", "--interval", "0.5", "--csv", dir.path(),
                       "--rotate", "daily"},
                      environment));
    QTRY_VERIFY_WITH_TIMEOUT(filesInOrder(dir.path()).size() == 2 && fileLines(filesInOrder(dir.path()).last()).size() > 5,
                             waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);
    QString problem;
    const QStringList files = filesInOrder(dir.path());
    const QStringList rows = checkedRows(files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(files.size(), 2);
    // The first file's rows end before midnight, the second's start after it.
    const QStringList before = times(checkedRows({files.first()}, &problem));
    const QStringList after = times(checkedRows({files.last()}, &problem));
    QVERIFY2(before.last().mid(11, 5) == "23:59", qPrintable(before.last()));
    QVERIFY2(after.first().mid(11, 5) == "00:00", qPrintable(after.first()));
    QVERIFY(QFileInfo(files.last()).fileName().contains("-000"));
    QStringList sorted = times(rows);
    QCOMPARE(QSet<QString>(sorted.begin(), sorted.end()).size(), sorted.size());
}

QTEST_GUILESS_MAIN(TestCliRotate)
#include "tst_clirotate.moc"
