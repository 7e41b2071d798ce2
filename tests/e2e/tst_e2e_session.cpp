#include "e2e_rig.h"
#include "model/constant.h"
#include "timechart.h"

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace E2e;

// A technician's session with the real main window against ruvi-sim as a child process: find the
// transmitter, connect, watch, change a setting, save the record, disconnect, exit.
class TestE2eSession : public QObject
{
    Q_OBJECT

private slots:
    void technicianSession();
};

namespace {

constexpr int waitMs = 5000;
// Should a loaded machine make the device miss its probe, the next pass (parity E) finds it.
constexpr int scanWaitMs = 40000;
const char *const deviceLine = "id=7,frame=E81,type=3,mode=2,temp=21.5,rh=40,model=HTX-E2E,serial=SN-E2E-7";

// What the technician saw and did in the Device Scan dialog.
struct ScanSeen
{
    bool found = false;
    bool stopped = false;
    QStringList row;
    int idTaken = 0;
    QString baudTaken;
    QString frameTaken;
};

void scanAndConnect(QWidget *dialog, const QString &port, ScanSeen *seen)
{
    typeInto(child<QComboBox>(dialog, "ComboBox_port")->lineEdit(), port);
    auto *search = child<QPushButton>(dialog, "pushButton_search");
    auto *table = child<QTableWidget>(dialog, "tableWidget");
    click(search);
    seen->found = QTest::qWaitFor([&] { return table->rowCount() > 0; }, scanWaitMs);
    // The device is listed: the scan is stopped rather than run through every line setting.
    click(search);
    seen->stopped = QTest::qWaitFor([&] { return search->text() == "Search"; }, waitMs);
    if (!seen->found || !seen->stopped) {
        dialog->close();
        return;
    }
    for (int column = 0; column < table->columnCount(); ++column)
        seen->row << table->item(0, column)->text();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    seen->idTaken = child<QSpinBox>(dialog, "spinBox_deviceID")->value();
    seen->baudTaken = child<QComboBox>(dialog, "ComboBox_baudRate")->currentText();
    seen->frameTaken = child<QComboBox>(dialog, "ComboBox_dataFrame")->currentText();
    click(child<QPushButton>(dialog, "pushButton_connect"));
}

// Every second from first to last, as the record writes times.
QSet<QString> recordTimesBetween(const QDateTime &first, const QDateTime &last)
{
    QSet<QString> times;
    for (QDateTime t = first.addSecs(-1); t <= last.addSecs(1); t = t.addSecs(1))
        times << t.toString("MM/dd HH:mm:ss");
    return times;
}

int rxCount(const QString &log)
{
    int count = 0;
    for (const LoggedFrame &frame : readFrameLog(log))
        count += frame.rx;
    return count;
}

} // namespace

void TestE2eSession::technicianSession()
{
    const QDateTime started = QDateTime::currentDateTime();
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start({"--device", deviceLine, "--turnaround", "2"}, &error), qPrintable(error));

    Main window;
    window.setWorkerTimings(briskPolling());
    QTemporaryDir files;
    const QString recordPath = files.filePath("record.csv");
    int rowsWhenSaved = -1;
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) {
        rowsWhenSaved = window.recordSize();
        return recordPath;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1"));
    QCOMPARE(window.statusBar()->currentMessage(), QString("Ready"));

    // Device > Connect; the link's path typed, Search, the device's row taken, Connect.
    ScanSeen scan;
    {
        const ModalBoxes dialog([&](QWidget *dialog) { scanAndConnect(dialog, sim.link(), &scan); });
        child<QAction>(&window, "MenuConnect")->trigger();
    }
    QVERIFY(scan.found);
    QVERIFY(scan.stopped);
    QCOMPARE(scan.row, (QStringList{"7", "9600", "E, 8, 1", "HTX-E2E", "SN-E2E-7"}));
    QCOMPARE(scan.idTaken, 7);
    QCOMPARE(scan.baudTaken, QString("9600"));
    QCOMPARE(scan.frameTaken, QString("E, 8, 1"));
    QVERIFY(window.isConnected());
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1 Device ID 7*"));

    // The live values: the nine of the advanced mode, as the device computes them.
    QVERIFY(QTest::qWaitFor([&] { return window.chart().size() >= 3; }, waitMs));
    QCOMPARE(shownValues(window), advancedModeTexts(21.5, 40));

    // The Configuration page, read afresh from the device when it is shown.
    auto *tabs = child<QTabWidget>(&window, "tabWidget");
    const int configReads = readsAt(readFrameLog(sim.logFile()), 7, Constant::displayMode);
    clickTab(window, 1);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(QTest::qWaitFor(
        [&] { return readsAt(readFrameLog(sim.logFile()), 7, Constant::displayMode) > configReads; }, waitMs));
    auto *offset = child<QDoubleSpinBox>(&window, "doubleSpinBoxTempOffset");
    QCOMPARE(offset->value(), 0.0);
    QCOMPARE(child<QComboBox>(&window, "comBoxUnitSelection")->currentIndex(), 0);

    // A temperature offset of +1.5 applied: the device confirms it and its readings move by it.
    typeInto(offset, QString("1") + offset->locale().decimalPoint() + "5");
    QCOMPARE(offset->value(), 1.5);
    click(child<QPushButton>(&window, "btnTempOffset"));
    QVERIFY(QTest::qWaitFor(
        [&] { return window.statusBar()->currentMessage() == "Setting Temperature Offset Success"; }, waitMs));
    QVERIFY(QTest::qWaitFor([&] { return shownValues(window) == advancedModeTexts(23.0, 40); }, waitMs));
    const int rowsAtOffset = window.recordSize();
    QVERIFY(QTest::qWaitFor([&] { return window.recordSize() >= rowsAtOffset + 3; }, waitMs));

    // What the device now holds, from its log: the offset pair (negative 0, positive 150
    // hundredths) written with function 16, and its echo.
    const QList<LoggedFrame> frames = readFrameLog(sim.logFile());
    int written = -1;
    for (int i = 0; i < frames.size(); ++i)
        if (frames.at(i).rx && frames.at(i).bytes.startsWith(QByteArray::fromHex("071001020002040000")))
            written = i;
    QVERIFY(written >= 0 && written + 1 < frames.size());
    QCOMPARE(frames.at(written).bytes.toHex(' ').left(32), QByteArray("07 10 01 02 00 02 04 00 00 00 96"));
    QVERIFY(!frames.at(written).badCrc);
    QVERIFY(!frames.at(written + 1).rx);
    QCOMPARE(frames.at(written + 1).bytes.left(6).toHex(' '), QByteArray("07 10 01 02 00 02"));
    for (const LoggedFrame &frame : frames)
        QCOMPARE(frame.baud, 9600);

    // Record > Save record: every row, OUT1 (the temperature) before and after the offset, OUT2
    // (the humidity).
    child<QAction>(&window, "menuSave_record")->trigger();
    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    QCOMPARE(lines.size(), rowsWhenSaved + 2); // the header, the rows, nothing after the last CR LF
    QCOMPARE(lines.first(), QByteArray("Time,OUT1,OUT2\r"));
    QCOMPARE(lines.last(), QByteArray());
    const QSet<QString> times = recordTimesBetween(started, QDateTime::currentDateTime());
    QString lastTime;
    int before = 0;
    int after = 0;
    for (int i = 1; i <= rowsWhenSaved; ++i) {
        const QList<QByteArray> cells = lines.at(i).chopped(1).split(',');
        QCOMPARE(cells.size(), 3);
        const QString time = QString::fromLatin1(cells.at(0));
        QVERIFY2(times.contains(time), cells.at(0));
        QVERIFY(time >= lastTime);
        lastTime = time;
        QCOMPARE(cells.at(2), QByteArray("40.00"));
        if (cells.at(1) == "21.50") {
            QCOMPARE(after, 0);
            ++before;
        } else {
            QCOMPARE(cells.at(1), QByteArray("23.00"));
            ++after;
        }
    }
    QVERIFY(before >= 3);
    QVERIFY(after >= 3);
    // The readings go on after the save.
    const std::size_t afterSave = window.chart().size();
    QVERIFY(QTest::qWaitFor([&] { return window.chart().size() > afterSave; }, waitMs));

    // Device > Disconnect: the plain title, and the line falls quiet.
    child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY(!window.isConnected());
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1"));
    QTest::qWait(100);
    const std::size_t disconnectedAt = window.chart().size();
    const int requests = rxCount(sim.logFile());
    QTest::qWait(500);
    QCOMPARE(window.chart().size(), disconnectedAt);
    QCOMPARE(rxCount(sim.logFile()), requests);

    // Exit: the rows since the save are not saved yet, so it asks first; Save writes the whole
    // record again, then the window closes (outside a test, the program ends with its last window).
    QString asked;
    const ModalBoxes question([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        asked = box ? box->windowTitle() + ": " + box->text() : modal->windowTitle();
        if (box)
            box->button(QMessageBox::Save)->click();
        else
            modal->close();
    });
    child<QAction>(&window, "MenuExit")->trigger();
    QVERIFY2(asked.startsWith("Unsaved record: The record holds "), qPrintable(asked));
    QVERIFY(!window.isVisible());
    QCOMPARE(rowsWhenSaved, window.recordSize());
    QFile whole(recordPath);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QCOMPARE(whole.readAll().count('\n'), 1 + rowsWhenSaved);

    QCOMPARE(sim.stop(), 0);
    QVERIFY(!QFileInfo(sim.link()).isSymLink());
}

QTEST_MAIN(TestE2eSession)
#include "tst_e2e_session.moc"
