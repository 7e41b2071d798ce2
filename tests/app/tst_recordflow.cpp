// The record through the window, on a desktop whose locale writes decimals with a comma: the
// journal as rows come, Save record while polling and after Disconnect, the question before an
// exit or a reconnect, the full export, values that are no numbers or huge, a full disk, and the
// recovery of what an earlier run left unsaved.
#include "commalocale.h"
#include "fulldisk.h"
#include "journal.h"
#include "liverig.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

using LiveRig::child;
using LiveRig::contents;
using LiveRig::FileQuery;
using LiveRig::linesOf;
using LiveRig::modalsOpenedBy;
using LiveRig::readingsArrive;
using LiveRig::recordLine;

class TestRecordFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsJournaledAsTheyCome();
    void saveWhilePolling();
    void disconnectKeepsJournalUntilSaved();
    void exitAsks_data();
    void exitAsks();
    void reconnectAsks_data();
    void reconnectAsks();
    void failedReconnectKeepsRecord_data();
    void failedReconnectKeepsRecord();
    void exportFullRecord();
    void deviceValues_data();
    void deviceValues();
    void hugeValuesKeepWindowWidth();
    void journalFailureSaidOnce();
    void journalThatCannotBeMade();
    void saveOntoFullDisk_data();
    void saveOntoFullDisk();
    void recovery_data();
    void recovery();
    void recoveryLeavesJournalsInUse();
    void windowGoneWithoutExitLeavesJournal();
};

namespace {

// 2026-04-20 17:41:29 UTC, 19:41:29 in Central European summer time.
constexpr qint64 aprilMsecs = 1776706889000;
const QByteArray header("Time,OUT1,OUT2\r\n");

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool connectRig(LiveRig::Connected &rig)
{
    QString error;
    const bool connected = rig.connect(&error);
    if (!connected)
        qWarning("%s", qPrintable(error));
    return connected;
}

// Rows that the window records with the values given, besides the polled ones.
void addRows(Main &window, int count, double out1 = 12.5, double out2 = -4.25)
{
    for (int i = 0; i < count; ++i)
        window.showReading({20, 50}, {out1, out2});
}

QStringList fieldsOf(const QByteArray &line)
{
    return QString::fromUtf8(line.endsWith("\r\n") ? line.chopped(2) : line).split(',');
}

// The window's message boxes that are open and not modal (the journal's failure).
QStringList openBoxes(const Main &window)
{
    QStringList texts;
    for (const QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            texts << box->text();
    return texts;
}

} // namespace

void TestRecordFlow::initTestCase()
{
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    QVERIFY(CommaLocale::inForce());
}

void TestRecordFlow::rowsJournaledAsTheyCome()
{
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    const QString journal = window.connectionRecord().journalPath();
    QCOMPARE(QFileInfo(journal).absolutePath(), QFileInfo(rig.journalFolder()).absoluteFilePath());
    QVERIFY2(QRegularExpression(R"(^\d{8}-\d{6}-id1-RV24030001\.csv$)").match(QFileInfo(journal).fileName()).hasMatch(),
             qPrintable(journal));
    QVERIFY(readingsArrive(window));
    // Each row is on disk as soon as it is in the record: the journal is a record file itself.
    QCOMPARE(contents(journal), window.connectionRecord().log().toCsv());
    addRows(window, 1);
    QVERIFY2(recordLine("12.50", "-4.25").match(linesOf(contents(journal)).last()).hasMatch(), contents(journal));
    QCOMPARE(contents(journal), window.connectionRecord().log().toCsv());
    // Held by this program: a recovery elsewhere leaves it alone.
    QVERIFY(!Journal::claim(journal));
}

// Polling goes on while the dialog is open; the file holds the rows up to the moment of confirming.
void TestRecordFlow::saveWhilePolling()
{
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    int whenOpened = -1;
    int whenConfirmed = -1;
    files.whileOpen = [&] {
        whenOpened = window.recordSize();
        if (!QTest::qWaitFor([&] { return window.recordSize() >= whenOpened + 2; }, 5000))
            qWarning("no readings while the dialog was open");
        whenConfirmed = window.recordSize();
    };
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QVERIFY(whenConfirmed >= whenOpened + 2);
    const QList<QByteArray> lines = linesOf(contents(files.answer));
    QCOMPARE(lines.size(), 1 + whenConfirmed);
    QVERIFY2(recordLine("21.50", "45.00").match(lines.last()).hasMatch(), lines.last());
}

void TestRecordFlow::disconnectKeepsJournalUntilSaved()
{
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    addRows(window, 2);
    const QString journal = window.connectionRecord().journalPath();
    child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY(QFile::exists(journal));
    QVERIFY(!Journal::claim(journal));
    QCOMPARE(contents(journal), window.connectionRecord().log().toCsv());

    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(contents(files.answer), window.connectionRecord().log().toCsv());
    QVERIFY(!QFile::exists(journal));
    // Nothing is left to ask about.
    const QStringList boxes = modalsOpenedBy([&] { child<QAction>(&window, "MenuExit")->trigger(); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QVERIFY(!window.isVisible());
}

void TestRecordFlow::exitAsks_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fileGiven"); // the save dialog gets a name
    QTest::addColumn<bool>("closes");
    QTest::newRow("connected: Save") << true << "Save" << true << true;
    QTest::newRow("connected: Discard") << true << "Discard" << false << true;
    QTest::newRow("connected: Cancel, polling goes on") << true << "Cancel" << false << false;
    QTest::newRow("connected: Save, dialog cancelled") << true << "Save" << false << false;
    QTest::newRow("after Disconnect: Save") << false << "Save" << true << true;
    QTest::newRow("after Disconnect: Discard") << false << "Discard" << false << true;
    QTest::newRow("after Disconnect: Cancel") << false << "Cancel" << false << false;
}

void TestRecordFlow::exitAsks()
{
    QFETCH(bool, connected);
    QFETCH(QString, answer);
    QFETCH(bool, fileGiven);
    QFETCH(bool, closes);
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    window.show();
    addRows(window, 3);
    const QString journal = window.connectionRecord().journalPath();
    if (!connected)
        child<QAction>(&window, "MenuDisconnect")->trigger();
    QTemporaryDir dir;
    FileQuery files;
    files.answer = fileGiven ? dir.filePath("exit.csv") : QString();
    window.setSaveFileQuery(files.query());

    const QStringList boxes = modalsOpenedBy([&] { child<QAction>(&window, "MenuExit")->trigger(); }, answer);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(QRegularExpression(R"(^Unsaved record: The record holds \d+ rows not yet saved\. Save them before )"
                                R"(exiting\? \[)")
                 .match(boxes[0])
                 .hasMatch(),
             qPrintable(boxes[0]));
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(QFile::exists(journal), !closes);
    QCOMPARE(files.calls, answer == "Save" ? 1 : 0);
    if (fileGiven)
        QCOMPARE(contents(files.answer), window.connectionRecord().log().toCsv());
    if (!closes) {
        QCOMPARE(window.isConnected(), connected);
        if (connected)
            QVERIFY(readingsArrive(window));
    }
}

void TestRecordFlow::reconnectAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Save") << "Save";
    QTest::newRow("Discard") << "Discard";
    QTest::newRow("Cancel") << "Cancel";
}

// The question comes before the connection sequence; only a made connection clears the record.
void TestRecordFlow::reconnectAsks()
{
    QFETCH(QString, answer);
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    addRows(window, 2);
    child<QAction>(&window, "MenuDisconnect")->trigger();
    const QByteArray before = window.connectionRecord().log().toCsv();
    const QString journal = window.connectionRecord().journalPath();
    const int requests = rig.requests().size();
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("before.csv");
    window.setSaveFileQuery(files.query());

    QString error;
    const QStringList boxes = modalsOpenedBy([&] { rig.connect(&error); }, answer);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("Save them before connecting?"), qPrintable(boxes[0]));
    if (answer == "Cancel") {
        QVERIFY(!window.isConnected());
        QCOMPARE(rig.requests().size(), requests);
        QCOMPARE(window.connectionRecord().log().toCsv(), before);
        QVERIFY(QFile::exists(journal));
        return;
    }
    QVERIFY(window.isConnected());
    QVERIFY(window.recordSize() < 2);
    // The earlier journal is gone (the new one may take its name within the same second).
    QCOMPARE(Journal::listIn(rig.journalFolder()), QStringList{window.connectionRecord().journalPath()});
    QCOMPARE(contents(window.connectionRecord().journalPath()), window.connectionRecord().log().toCsv());
    QCOMPARE(contents(files.answer), answer == "Save" ? before : QByteArray("(missing)"));
}

void TestRecordFlow::failedReconnectKeepsRecord_data()
{
    QTest::addColumn<bool>("portMissing"); // else: no device answers at the ID
    QTest::newRow("the port cannot be opened") << true;
    QTest::newRow("no reply to the unlock") << false;
}

void TestRecordFlow::failedReconnectKeepsRecord()
{
    QFETCH(bool, portMissing);
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    addRows(window, 2);
    child<QAction>(&window, "MenuDisconnect")->trigger();
    const QByteArray before = window.connectionRecord().log().toCsv();
    const std::size_t readings = window.connectionRecord().readingCount();

    const ConnectInfo elsewhere{portMissing ? 1 : 99,
                                portMissing ? QString("/dev/missing-port") : rig.simulator().portPath(), 0, 0};
    const QStringList boxes = modalsOpenedBy([&] { window.connect(elsewhere); }, "Discard");
    QCOMPARE(boxes.size(), 1);
    QVERIFY(!window.isConnected());
    QVERIFY2(window.statusBar()->currentMessage().contains(portMissing ? "can't open" : "Device can't connect"),
             qPrintable(window.statusBar()->currentMessage()));
    QCOMPARE(window.connectionRecord().log().toCsv(), before);
    QCOMPARE(window.connectionRecord().readingCount(), readings);
    // The user has given it up: no second question; it can still be saved.
    QVERIFY(modalsOpenedBy([&] { window.connect(elsewhere); }).isEmpty());
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("kept.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(contents(files.answer), before);
}

void TestRecordFlow::exportFullRecord()
{
    LiveRig::Connected rig(LiveRig::device(3, 2));
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    QTRY_VERIFY(window.connectionRecord().readingCount() >= 3);
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("full");
    std::size_t readings = 0;
    files.whileOpen = [&] { readings = window.connectionRecord().readingCount(); };
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuExport_full_record")->trigger();
    QCOMPARE(files.arguments[0], QString("Export full record"));
    QVERIFY2(QRegularExpression(R"(/ruvi-RV24030001-\d{8}-\d{4}-full\.csv$)").match(files.arguments[1]).hasMatch(),
             qPrintable(files.arguments[1]));

    const QList<QByteArray> lines = linesOf(contents(dir.filePath("full.csv")));
    QCOMPARE(int(lines.size()), 3 + int(readings));
    QCOMPARE(lines[0], QByteArray("Device ID,1\r\n"));
    QCOMPARE(lines[1], QByteArray("Serial number,RV24030001\r\n"));
    const QStringList columns = fieldsOf(lines[2]);
    QCOMPARE(columns.size(), 1 + 9 + 2);
    QCOMPARE(columns.mid(0, 3), (QStringList{"Time", "Temp (T) [℃]", "RelHum (RH) [%]"}));
    QCOMPARE(columns.mid(10), (QStringList{child<QLabel>(&window, "labelChannel1")->text() + " [℃]",
                                           child<QLabel>(&window, "labelChannel2")->text() + " [%]"}));
    const QRegularExpression isoTime(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)");
    for (int i = 3; i < lines.size(); ++i) {
        const QStringList fields = fieldsOf(lines[i]);
        QCOMPARE(fields.size(), columns.size());
        QVERIFY2(isoTime.match(fields[0]).hasMatch(), lines[i]);
        QCOMPARE(fields[1], QString("21.5"));
        QCOMPARE(fields[2], QString("45"));
        QCOMPARE(fields.mid(10), (QStringList{"21.5", "45"}));
    }
}

void TestRecordFlow::deviceValues_data()
{
    QTest::addColumn<float>("reading"); // every value the device sends
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("exported");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << "--"
                         << ""
                         << "";
    QTest::newRow("infinity") << inf << "--"
                              << ""
                              << "";
    QTest::newRow("minus infinity") << -inf << "--"
                                    << ""
                                    << "";
    QTest::newRow("1e38") << 1e38f << "1.00e+38"
                          << "99999996802856924650656260769173209088.00"
                          << "1e+38";
    QTest::newRow("-2.5e6") << -2.5e6f << "-2.50e+06"
                            << "-2500000.00"
                            << "-2500000";
    QTest::newRow("just below a million") << 999999.9f << "999999.88"
                                          << "999999.88"
                                          << "999999.9";
}

// What the screen, the record and the export show for what a device sends.
void TestRecordFlow::deviceValues()
{
    QFETCH(float, reading);
    QFETCH(QString, shown);
    QFETCH(QString, recorded);
    QFETCH(QString, exported);
    DeviceConfig config = LiveRig::device(3, 0);
    config.reading = reading;
    LiveRig::Connected rig(config);
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    auto *temperature = child<QLabel>(&window, "labelMeasureValue_1");
    QTRY_COMPARE(temperature->text(), shown);
    QCOMPARE(child<QLabel>(&window, "labelMeasureValue_2")->text(), shown);
    QCOMPARE(temperature->toolTip().isEmpty(), bool(std::isfinite(reading)));

    QTemporaryDir dir;
    FileQuery files;
    window.setSaveFileQuery(files.query());
    files.answer = dir.filePath("record.csv");
    child<QAction>(&window, "menuSave_record")->trigger();
    files.answer = dir.filePath("full.csv");
    child<QAction>(&window, "menuExport_full_record")->trigger();
    QCOMPARE(fieldsOf(linesOf(contents(dir.filePath("record.csv"))).last()).mid(1), (QStringList{recorded, recorded}));
    QCOMPARE(fieldsOf(linesOf(contents(dir.filePath("full.csv"))).last()).mid(1),
             (QStringList{exported, exported, exported, exported}));
}

namespace {

// The first and last columns, in the window, where the label's text is drawn dark.
QPair<int, int> inkColumns(QLabel *label)
{
    const QImage image = label->grab().toImage();
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    const int left = label->mapTo(label->window(), QPoint(0, 0)).x();
    return {left + first, left + last};
}

} // namespace

void TestRecordFlow::hugeValuesKeepWindowWidth()
{
    LiveRig::Connected rig(LiveRig::device(3, 2));
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Only the reading given here is shown.
    QVERIFY(rig.simulator().setFault(rig.id(), Fault::Silent));
    QTest::qWait(200);
    const QList<double> huge{-3.4e38, -3.4e38, -3.4e38, -3.4e38, -3.4e38, -3.4e38, -3.4e38, -3.4e38, -3.4e38};
    const int width = window.width();
    window.showReading(huge, {1, 2});
    QCoreApplication::processEvents();
    QCOMPARE(child<QLabel>(&window, "labelMeasureValue_9")->text(), QString("-3.40e+38"));
    QCOMPARE(window.width(), width);
    // Each value stands apart from its unit ("1.00e+38℃" ran together).
    for (int n = 1; n <= 9; ++n) {
        auto *value = child<QLabel>(&window, qPrintable(QString("labelMeasureValue_%1").arg(n)));
        auto *unit = child<QLabel>(&window, qPrintable(QString("labelMeasureUnit_%1").arg(n)));
        const QPair<int, int> valueInk = inkColumns(value);
        const QPair<int, int> unitInk = inkColumns(unit);
        QVERIFY2(unitInk.first - valueInk.second >= 6,
                 qPrintable(
                     QString("%1: value ink to %2, unit ink from %3").arg(n).arg(valueInk.second).arg(unitInk.first)));
    }
    // The fault this guards against: every digit of such a value widens the window.
    child<QLabel>(&window, "labelMeasureValue_9")->setText(QString::asprintf("%.2f", -3.4e38));
    QTRY_VERIFY(window.width() > width);
}

void TestRecordFlow::journalFailureSaidOnce()
{
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    // No rows from the poll meanwhile: only the ones added here.
    QVERIFY(rig.simulator().setFault(rig.id(), Fault::Silent));
    QTest::qWait(200);
    const QString journal = window.connectionRecord().journalPath();
    const int before = window.recordSize();
    {
        FullDisk::FileSizeLimit limit(QFileInfo(journal).size() + 100);
        QVERIFY(limit.isActive());
        addRows(window, 20);
    }
    QCOMPARE(window.recordSize(), before + 20);
    QCOMPARE(openBoxes(window),
             QStringList{"The record's journal could not be written (" + journal + ": " + reason(EFBIG) +
                         "). The record is kept in memory only: save it before you exit."});
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(linesOf(contents(files.answer)).size(), 1 + before + 20);
}

// The connection is made all the same, and its rows are kept in memory for Save record.
void TestRecordFlow::journalThatCannotBeMade()
{
    LiveRig::Connected rig;
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("journal");
    {
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    rig.window().setJournalFolder(notAFolder);
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    const QStringList boxes = openBoxes(window);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("The record's journal could not be written (" + notAFolder + "/"),
             qPrintable(boxes[0]));
    QVERIFY(!window.connectionRecord().isJournaled());
    QVERIFY(readingsArrive(window));
    addRows(window, 1);
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(contents(files.answer), window.connectionRecord().log().toCsv());
    QCOMPARE(openBoxes(window).size(), 1);
}

void TestRecordFlow::saveOntoFullDisk_data()
{
    QTest::addColumn<bool>("tmpfs"); // else a quota (a file size limit), which needs no root
    QTest::newRow("a quota") << false;
    QTest::newRow("a full tmpfs") << true;
}

// The earlier file stays, the box says why, the record is kept for another try.
void TestRecordFlow::saveOntoFullDisk()
{
    QFETCH(bool, tmpfs);
    FullDisk::SmallTmpfs disk(64);
    if (tmpfs && !disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    QTemporaryDir other;
    const QString folder = tmpfs ? disk.path() : other.path();
    const QString path = QDir(folder).filePath("record.csv");
    const QByteArray earlier = header + "04/20 19:41:29,1.00,2.00\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        QFile filler(QDir(folder).filePath("filler"));
        QVERIFY(!tmpfs || (filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(56 * 1024, 'x')) > 0));
    }
    LiveRig::Connected rig;
    QVERIFY(connectRig(rig));
    Main &window = rig.window();
    addRows(window, 300);
    child<QAction>(&window, "MenuDisconnect")->trigger();
    const int rows = window.recordSize();
    FileQuery files;
    files.answer = path;
    window.setSaveFileQuery(files.query());

    QStringList boxes;
    {
        FullDisk::FileSizeLimit limit(tmpfs ? RLIM_INFINITY : 4096);
        boxes = modalsOpenedBy([&] { child<QAction>(&window, "menuSave_record")->trigger(); });
    }
    QCOMPARE(boxes, QStringList{"Error: The record was not saved to " + path + ": " + reason(tmpfs ? ENOSPC : EFBIG) +
                                " [OK]"});
    QCOMPARE(contents(path), earlier);
    QCOMPARE(window.recordSize(), rows);
    QCOMPARE(window.connectionRecord().unsavedRows(), rows);
}

void TestRecordFlow::recovery_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("target"); // the name the save dialog gets; empty: cancelled
    QTest::addColumn<bool>("journalStays");
    QTest::newRow("Save") << "Save..."
                          << "saved.csv" << false;
    QTest::newRow("Save, no suffix typed") << "Save..."
                                           << "saved" << false;
    QTest::newRow("Save, dialog cancelled") << "Save..."
                                            << "" << true;
    QTest::newRow("Save, the file cannot be written") << "Save..."
                                                      << "missing/saved.csv" << true;
    QTest::newRow("Discard") << "Discard"
                             << "" << false;
    QTest::newRow("Decide later") << "Decide later"
                                  << "" << true;
}

void TestRecordFlow::recovery()
{
    QFETCH(QString, answer);
    QFETCH(QString, target);
    QFETCH(bool, journalStays);
    QTemporaryDir dir;
    const QString folder = dir.filePath("journal");
    QString path;
    {
        Journal journal;
        QString error;
        QVERIFY2(journal.open(folder, {QDateTime::fromMSecsSinceEpoch(aprilMsecs), 7, "SN-1"}, &error),
                 qPrintable(error));
        for (int i = 0; i < 3; ++i)
            QVERIFY(journal.append(aprilMsecs + i * 1000, i, -i, &error));
        path = journal.path();
    }
    const QByteArray whole = contents(path);
    // A power cut mid-row.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append) && file.write("04/20 19:41:3") > 0);
    }

    Main window;
    window.setJournalFolder(folder);
    FileQuery files;
    files.answer = target.isEmpty() ? QString() : dir.filePath(target);
    window.setSaveFileQuery(files.query());
    const QStringList boxes = modalsOpenedBy([&] { window.recoverJournals(); }, answer);
    QCOMPARE(boxes.value(0), QString("Unsaved record: An earlier run ended without saving this record:\n\n"
                                     "Device ID 7, serial SN-1, connected 2026-04-20 19:41\n"
                                     "3 rows, 04/20 19:41:29 to 04/20 19:41:31\n"
                                     "(1 line that was not a whole row left out)\n\n"
                                     "Save it to a file, discard it, or decide at the next start? "
                                     "[Save..., Decide later, Discard]"));
    QCOMPARE(QFile::exists(path), journalStays);
    if (answer == "Save...") {
        QCOMPARE(files.calls, 1);
        QVERIFY2(files.arguments[1].endsWith("/ruvi-SN-1-20260420-1941.csv"), qPrintable(files.arguments[1]));
    }
    const bool saved = answer == "Save..." && !journalStays;
    if (saved) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(contents(dir.filePath("saved.csv")), whole);
    } else if (target.startsWith("missing")) {
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[1].startsWith("Error: The record was not saved to " + dir.filePath(target) + ": "),
                 qPrintable(boxes[1]));
    }
    // What stays is offered again at the next start, whole.
    if (journalStays) {
        const QStringList again = modalsOpenedBy([&] { window.recoverJournals(); }, "Decide later");
        QCOMPARE(again.size(), 1);
        QCOMPARE(again[0], boxes[0]);
    }
}

void TestRecordFlow::recoveryLeavesJournalsInUse()
{
    QTemporaryDir dir;
    QString error;
    Journal running;
    QVERIFY(running.open(dir.path(), {QDateTime::fromMSecsSinceEpoch(aprilMsecs), 7, "A"}, &error));
    QVERIFY(running.append(aprilMsecs, 1, 2, &error));
    // A connection that ended before its first row: nothing to offer.
    Journal empty;
    QVERIFY(empty.open(dir.path(), {QDateTime::fromMSecsSinceEpoch(aprilMsecs), 8, "B"}, &error));
    const QString emptyPath = empty.path();
    empty.release();

    Main window;
    window.setJournalFolder(dir.path());
    const QStringList boxes = modalsOpenedBy([&] { window.recoverJournals(); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QVERIFY(QFile::exists(running.path()));
    QVERIFY(!QFile::exists(emptyPath));
}

// A crash in effect: the window goes without Exit; the next start offers every row it recorded.
void TestRecordFlow::windowGoneWithoutExitLeavesJournal()
{
    QTemporaryDir journals;
    QByteArray recorded;
    {
        LiveRig::Connected rig;
        rig.window().setJournalFolder(journals.path());
        QVERIFY(connectRig(rig));
        QVERIFY(readingsArrive(rig.window()));
        addRows(rig.window(), 2);
        recorded = rig.window().connectionRecord().log().toCsv();
    }
    Main next;
    next.setJournalFolder(journals.path());
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("recovered.csv");
    next.setSaveFileQuery(files.query());
    const QStringList boxes = modalsOpenedBy([&] { next.recoverJournals(); }, "Save...");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("Device ID 1, serial RV24030001"), qPrintable(boxes[0]));
    QCOMPARE(contents(files.answer), recorded);
    QVERIFY(Journal::listIn(journals.path()).isEmpty());
}

QTEST_COMMA_LOCALE_MAIN(TestRecordFlow)
#include "tst_recordflow.moc"
