// ruvi-cli log against simulated transmitters on one line: each device polled at its own line
// settings into a record file of its own, rows in order, a kill that cuts no row, a device that
// stops answering and comes back. Under a comma-decimal locale, which must not reach the files.
#include "clirig.h"
#include "commalocale.h"
#include "fulldisk.h"
#include "line/linefile.h"
#include "processfigures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

using namespace CliRig;

namespace {

constexpr int waitMs = 60000;

QStringList logArguments(const Line &line, const QVector<DeviceConfig> &devices, const QString &folder,
                         const QString &interval)
{
    QStringList arguments{"log", "--port", line.port(), "--csv", folder, "--interval", interval};
    for (const DeviceConfig &d : devices)
        arguments << "--device" << QString("id=%1,baud=%2,frame=%3").arg(d.id).arg(d.baud).arg(frameNames.at(d.frame));
    return arguments;
}

int rowCount(const QString &path)
{
    return std::max(0, int(fileLines(path).size()) - 3);
}

// A record file as the full record's text holds it: the device, the columns, then complete rows
// with their times in order and a C-locale number (or nothing) in each column. The times, in ms.
QVector<qint64> checkRecord(const QString &path, int id, const QString &serial, int columns, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.readAll().endsWith("\r\n")) {
        *problem = path + " does not end with a whole row";
        return {};
    }
    const QStringList lines = fileLines(path);
    if (lines.size() < 3 || lines.at(0) != QString("Device ID,%1").arg(id) ||
        lines.at(1) != "Serial number," + serial || !lines.at(2).startsWith("Time,") ||
        lines.at(2).count(',') != columns) {
        *problem = path + ": header " + lines.mid(0, 3).join(" | ");
        return {};
    }
    QVector<qint64> times;
    for (const QString &row : lines.mid(3)) {
        const QStringList fields = row.split(',');
        const QDateTime time = QDateTime::fromString(fields.first(), Qt::ISODateWithMs);
        bool numbers = fields.size() == columns + 1;
        for (const QString &field : fields.mid(1)) {
            bool ok = false;
            QLocale::c().toFloat(field, &ok);
            numbers = numbers && ok;
        }
        if (!time.isValid() || !numbers || (!times.isEmpty() && time.toMSecsSinceEpoch() <= times.last())) {
            *problem = path + ": row " + row;
            return {};
        }
        times << time.toMSecsSinceEpoch();
    }
    return times;
}

} // namespace

class TestCliLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threeDevicesAtTheirLines();
    void killCutsNoRow();
    void deviceThatStopsAnsweringIsRetried();
    void droppedRepliesLoseNoReading();
    void hostileLineGivesNoWrongValue();
    void floodedLineStaysBounded();
    void fullDiskHoldsRowsBack();
    void deviceTextsWithoutControlCharacters();
    void portThatCannotBeOpened();
    void lineFileNamesPortAndDevices();
};

void TestCliLog::initTestCase()
{
    QString error;
    QVERIFY2(CommaLocale::enterProcess(&error), qPrintable(error));
}

void TestCliLog::threeDevicesAtTheirLines()
{
    const QVector<DeviceConfig> devices{device("id=1,type=3,mode=2,serial=S-1"),
                                        device("id=5,baud=19200,frame=E81,type=9,serial=S-5"),
                                        device("id=12,baud=38400,frame=O82,type=1,mode=0,serial=S-12")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0.2")));
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 3 &&
            [&] {
                for (const QString &path : recordFiles(folder.path()))
                    if (rowCount(path) < 8)
                        return false;
                return true;
            }(),
        waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);

    const QMultiMap<int, QString> files = recordFiles(folder.path());
    const QMap<int, int> columns{{1, 9 + 2}, {5, 6 + 2}, {12, 2 + 2}};
    for (const DeviceConfig &d : devices) {
        QString problem;
        const QVector<qint64> times = checkRecord(files.value(d.id), d.id, d.serial, columns.value(d.id), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(times.size() >= 8);
    }
    // Every request to a device went at its own baud rate.
    int requests = 0;
    for (const LoggedFrame &frame : line.frames()) {
        if (!frame.rx)
            continue;
        const int id = quint8(frame.bytes.at(0));
        const auto d = std::find_if(devices.begin(), devices.end(), [id](const DeviceConfig &c) { return c.id == id; });
        QVERIFY2(d != devices.end() && d->baud == frame.baud,
                 qPrintable(QString("ID %1 at %2").arg(id).arg(frame.baud)));
        ++requests;
    }
    QVERIFY(requests > 3 * 8 * 2);
    QVERIFY2(!log.err().contains("trying again"), qPrintable(log.err()));
}

void TestCliLog::killCutsNoRow()
{
    const QVector<DeviceConfig> devices{device("id=1,baud=115200,serial=K-1")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0")));
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 1 && rowCount(recordFiles(folder.path()).first()) >= 20, waitMs);
    QVERIFY(log.stop(SIGKILL));
    const QString path = recordFiles(folder.path()).first();
    QString problem;
    const QVector<qint64> times = checkRecord(path, 1, "K-1", 9 + 2, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(times.size() >= 20);
}

void TestCliLog::deviceThatStopsAnsweringIsRetried()
{
    const QVector<DeviceConfig> devices{device("id=1,serial=R-1"), device("id=2,baud=19200,serial=R-2")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0.2")));
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 2 && rowCount(recordFiles(folder.path()).value(2)) >= 3, waitMs);

    line.simulator().setFault(2, Fault::Silent);
    const QString lost = "device 2 on " + line.port() + " (19200 N81) gave no reading: ";
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains(lost), waitMs);
    const int silentRows = rowCount(recordFiles(folder.path()).value(2));
    // The other device goes on meanwhile, while device 2 is tried again (1 s, then 2 s, ...).
    const int otherRows = rowCount(recordFiles(folder.path()).value(1));
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(recordFiles(folder.path()).value(1)) >= otherRows + 15, waitMs);
    QCOMPARE(rowCount(recordFiles(folder.path()).value(2)), silentRows);
    QCOMPARE(log.err().count(lost), 1);

    // Silent beyond the stale time, it was lost: once it answers, the unlock and its serial number
    // take it back, with no second connection sequence.
    line.simulator().setFault(2, Fault::None);
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("device 2 on " + line.port() + " (19200 N81) answers again"), waitMs);
    QCOMPARE(log.err().count("device 2 on " + line.port() + " (19200 N81): connected"), 1);
    // Back in its own file.
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(recordFiles(folder.path()).value(2)) >= silentRows + 3, waitMs);
    QCOMPARE(recordFiles(folder.path()).size(), 2);
    QVERIFY(log.isRunning());
    QVERIFY(log.stop(SIGINT));
    QCOMPARE(log.status(), 0);
    QString problem;
    checkRecord(recordFiles(folder.path()).value(2), 2, "R-2", 9 + 2, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The fault: a row torn by a full disk, no later row even after space was freed, and the exit
// status 0.
void TestCliLog::droppedRepliesLoseNoReading()
{
    // One reply in ten lost: each poll due gives its row; a retry may hold one back by a try.
    constexpr int intervalMs = 500;
    const QVector<DeviceConfig> devices{device("id=1,baud=115200,drop=0.1,serial=D-1")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0.5")));
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 1 && rowCount(recordFiles(folder.path()).first()) >= 30, waitMs);
    QVERIFY(log.stop(SIGINT));
    QString problem;
    const QVector<qint64> times = checkRecord(recordFiles(folder.path()).first(), 1, "D-1", 9 + 2, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(times.at(29) - times.first() <= 29 * intervalMs + intervalMs,
             qPrintable(QString::number(times.at(29) - times.first())));
    QVERIFY(!log.err().contains("gave no reading"));
}

void TestCliLog::hostileLineGivesNoWrongValue()
{
    // Fixed air, so that every sound reading is the same: a damaged reply taken for one
    // would show as a row that differs.
    const QVector<DeviceConfig> devices{device("id=1,baud=115200,temp=21.5,rh=40,noise=0.3,drop=0.1,serial=H-1")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0") << "--retries"
                                                                      << "5"));
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 1 && rowCount(recordFiles(folder.path()).first()) >= 20, waitMs);
    QVERIFY(log.stop(SIGINT));
    const QStringList rows = fileLines(recordFiles(folder.path()).first()).mid(3);
    const QString values = rows.first().section(',', 1);
    QVERIFY2(values.startsWith("21.5,40,"), qPrintable(values));
    for (const QString &row : rows)
        QCOMPARE(row.section(',', 1), values);
}

void TestCliLog::floodedLineStaysBounded()
{
    // Garbage at 115200 baud for 5 s on the line of a device at that rate.
    SimulatorOptions options;
    options.floodBaud = 115200;
    options.floodMs = 5000;
    const QVector<DeviceConfig> devices{device("id=1,baud=115200,serial=F-1")};
    Line line(devices, options);
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, devices, folder.path(), "0.5")));
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("connected"), waitMs);
    const qint64 before = ProcessFigures::residentKb(log.pid());
    QTest::qWait(4000);
    const qint64 during = ProcessFigures::residentKb(log.pid());
    QVERIFY(before > 0 && during > 0);
    // A coarse bound, ten times the benchmark's target (flood_rss_growth_kb).
    QVERIFY2(during - before < 50000, qPrintable(QString::number(during - before)));
    // Once the flood is over the device is read again.
    QTRY_VERIFY_WITH_TIMEOUT(
        recordFiles(folder.path()).size() == 1 && rowCount(recordFiles(folder.path()).first()) >= 3, waitMs);
    const int rows = rowCount(recordFiles(folder.path()).first());
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(recordFiles(folder.path()).first()) >= rows + 3, waitMs);
    QVERIFY(log.stop(SIGINT));
}

void TestCliLog::fullDiskHoldsRowsBack()
{
    FullDisk::SmallTmpfs disk(64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QVector<DeviceConfig> devices{device("id=1,baud=115200,serial=F-1")};
    Line line(devices);
    QVERIFY(line.start());
    Running log;
    QVERIFY(log.start(logArguments(line, devices, disk.path(), "0.1")));
    QTRY_VERIFY_WITH_TIMEOUT(recordFiles(disk.path()).size() == 1 && rowCount(recordFiles(disk.path()).first()) >= 3,
                             waitMs);
    const QString path = recordFiles(disk.path()).first();
    const auto fill = [&] {
        QFile filler(QDir(disk.path()).filePath("filler"));
        QVERIFY(filler.open(QIODevice::Append));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush())
            ;
    };
    const auto polls = [&] { return line.frames().size(); };

    fill();
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("; its readings wait"), waitMs);
    const auto pollsWhenFull = polls();
    QTRY_VERIFY_WITH_TIMEOUT(polls() >= pollsWhenFull + 20, waitMs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().endsWith("\r\n"));
    const int rowsWhenFull = rowCount(path);

    QVERIFY(QFile::remove(QDir(disk.path()).filePath("filler")));
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("again; 0 readings were dropped meanwhile"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(path) >= rowsWhenFull + 15, waitMs);
    QString problem;
    const QVector<qint64> times = checkRecord(path, 1, "F-1", 9 + 2, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The readings taken while the disk was full are there: no gap.
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times.at(i) - times.at(i - 1) < 1000, qPrintable(QString::number(times.at(i) - times.at(i - 1))));

    // Stopped while full: the rows still waiting are lost, and the status says so.
    fill();
    QTRY_COMPARE_WITH_TIMEOUT(log.err().count("its readings wait"), 2, waitMs);
    QVERIFY(log.stop(SIGINT));
    QCOMPARE(log.status(), 1);
    QVERIFY2(log.err().contains(QRegularExpression("device 1 on .*: [1-9][0-9]* readings were not written")),
             qPrintable(log.err()));
    checkRecord(path, 1, "F-1", 9 + 2, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The fault: a model name with an escape sequence reached the terminal as it came.
void TestCliLog::deviceTextsWithoutControlCharacters()
{
    DeviceConfig config = device("id=1");
    config.model = QString::fromLatin1("M\x1b[2J");
    Line line({config});
    QVERIFY(line.start());
    QTemporaryDir folder;
    Running log;
    QVERIFY(log.start(logArguments(line, {config}, folder.path(), "0.2")));
    QTRY_VERIFY_WITH_TIMEOUT(log.err().contains("connected: "), waitMs);
    QVERIFY(log.stop(SIGINT));
    QVERIFY2(log.err().contains(QString::fromUtf8("connected: M\uFFFD[2J")) && !log.err().contains(QChar(0x1b)),
             qPrintable(log.err()));
}

void TestCliLog::portThatCannotBeOpened()
{
    QTemporaryDir folder;
    const Run run =
        CliRig::run({"log", "--port", "/dev/ruvi-no-such-port", "--device", "id=1", "--csv", folder.path()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("/dev/ruvi-no-such-port can't open"), qPrintable(run.err));
    // Not under the journal: the local time first.
    QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d ruvi-cli log: )")
                 .match(run.err)
                 .hasMatch(),
             qPrintable(run.err));

    // Under the journal, which names its stream in JOURNAL_STREAM: the priority first, an error's.
    QProcess shell;
    shell.start("sh", {"-c", R"(JOURNAL_STREAM=$(stat -L -c %d:%i /dev/stderr) exec "$0" "$@")", RUVI_CLI_PATH, "log",
                       "--port", "/dev/ruvi-no-such-port", "--device", "id=1", "--csv", folder.path()});
    QVERIFY(shell.waitForFinished(60000));
    const QString journal = QString::fromLocal8Bit(shell.readAllStandardError());
    QVERIFY2(journal.startsWith("<3>ruvi-cli log: /dev/ruvi-no-such-port can't open"), qPrintable(journal));
}

// The file the window's line overview saves, taken as it is.
void TestCliLog::lineFileNamesPortAndDevices()
{
    const QVector<DeviceConfig> devices{device("id=3,serial=L-3"), device("id=7,baud=38400,frame=E81,serial=L-7")};
    Line line(devices);
    QVERIFY(line.start());
    QTemporaryDir folder;
    const QString path = folder.filePath("hall.line");
    LineFile::Line file{line.port(), {{3, {}, 0, 0}, {7, {}, 2, 2}}};
    QString error;
    QVERIFY2(LineFile::write(path, file, &error), qPrintable(error));
    const QString csv = folder.filePath("csv");
    Running log;
    QVERIFY(log.start({"log", "--line", path, "--csv", csv, "--interval", "0.2"}));
    QTRY_VERIFY_WITH_TIMEOUT(recordFiles(csv).size() == 2 && rowCount(recordFiles(csv).value(7)) >= 2 &&
                                 rowCount(recordFiles(csv).value(3)) >= 2,
                             waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);

    const Run both = CliRig::run({"log", "--line", path, "--device", "id=1", "--csv", csv});
    QCOMPARE(both.status, 2);
    QVERIFY2(both.err.contains("give no --device with it"), qPrintable(both.err));
    QFile broken(folder.filePath("broken.line"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("port=/dev/null\nid=3\nid=300\n");
    broken.close();
    const Run bad = CliRig::run({"log", "--line", broken.fileName(), "--csv", csv});
    QCOMPARE(bad.status, 2);
    QVERIFY2(bad.err.contains("broken.line: line 3: --device id: \"300\""), qPrintable(bad.err));
}

QTEST_GUILESS_MAIN(TestCliLog)
#include "tst_clilog.moc"
