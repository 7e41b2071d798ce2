// The line overview against simulated transmitters on one line: every row with its values, a
// silent device greyed alone and back, a device with damaged replies named as a possible ID
// conflict, the line shared with the main window without a request ever overlapping another,
// and the list saved as the line file ruvi-cli takes.
#include "connectrig.h"
#include "lineoverview.h"
#include "liverig.h"
#include "mainwindow.h"
#include "overviewrows.h"
#include "quicksim.h"
#include "simulator.h"
#include "testtimings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int waitMs = 30000;

// Transmitters at three line settings; IDs 1 to n.
QVector<DeviceConfig> devicesAtThreeLines(int n)
{
    const QStringList lines{"", ",baud=19200,frame=E81", ",baud=38400"};
    QVector<DeviceConfig> devices;
    for (int id = 1; id <= n; ++id) {
        QString error;
        devices << *parseDeviceConfig(QString("id=%1%2,serial=OV-%1").arg(id).arg(lines.at(id % 3)), &error);
    }
    return devices;
}

LineFile::Line lineOf(const Simulator &sim, const QVector<DeviceConfig> &devices)
{
    LineFile::Line line{sim.portPath(), {}};
    const QVector<int> rates{9600, 19200, 38400};
    for (const DeviceConfig &d : devices)
        line.devices << ConnectInfo{d.id, {}, int(rates.indexOf(d.baud)), d.frame};
    return line;
}

bool allLive(const OverviewRows &rows)
{
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.stateText(row) != "live")
            return false;
    return true;
}

// Every row live but the one at skipped.
bool othersLive(const OverviewRows &rows, int skipped)
{
    for (int row = 0; row < rows.rowCount(); ++row)
        if (row != skipped && rows.stateText(row) != "live")
            return false;
    return true;
}

// Where the log shows a request coming in before the reply to the one before had gone out, or
// a request that came damaged (two masters' bytes mixed): empty when none did. Every device of
// the line answers, so requests and replies alternate.
QString firstOverlap(const QList<LoggedFrame> &frames)
{
    for (int i = 0; i < frames.size(); ++i) {
        const LoggedFrame &frame = frames.at(i);
        if (frame.badCrc || frame.rx != (i % 2 == 0) || (i > 0 && frame.ms < frames.at(i - 1).ms))
            return QString("frame %1 at %2 ms: %3 %4")
                .arg(i)
                .arg(frame.ms)
                .arg(frame.rx ? "rx" : "tx")
                .arg(QString(frame.bytes.toHex(' ')));
    }
    return QString();
}

int requestsTo(const QList<LoggedFrame> &frames, int id)
{
    return int(std::count_if(frames.cbegin(), frames.cend(),
                             [id](const LoggedFrame &f) { return f.rx && quint8(f.bytes.at(0)) == id; }));
}

QString cell(const OverviewRows &rows, int row, int column)
{
    return rows.data(rows.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

class TestLineOverview : public QObject
{
    Q_OBJECT

private slots:
    void tenDevicesOneSilent();
    void damagedRepliesHintAtConflict();
    void sharesTheLineWithTheMainWindow_data();
    void sharesTheLineWithTheMainWindow();
    void followsTheWindowsLineOptions();
    void savesTheLineFile();
};

void TestLineOverview::tenDevicesOneSilent()
{
    const QVector<DeviceConfig> devices = devicesAtThreeLines(10);
    Simulator sim(devices, QuickSim::options());
    QVERIFY(sim.start());
    LineOverview overview;
    overview.watch(lineOf(sim, devices));
    overview.start();
    OverviewRows &rows = *overview.rows();
    QCOMPARE(rows.rowCount(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(allLive(rows), waitMs);
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(cell(rows, row, OverviewRows::Serial), QString("OV-%1").arg(row + 1));
        QVERIFY2(cell(rows, row, OverviewRows::quantityColumn(0)).endsWith(QString::fromUtf8(" ℃")),
                 qPrintable(cell(rows, row, OverviewRows::quantityColumn(0))));
        QVERIFY(!cell(rows, row, OverviewRows::column(OverviewRows::Out1)).isEmpty());
    }
    QCOMPARE(cell(rows, 4, OverviewRows::Line), QString("38400 N81"));

    const QBrush grey = QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    QVERIFY(sim.setFault(4, Fault::Silent));
    QElapsedTimer silent;
    silent.start();
    QTRY_VERIFY_WITH_TIMEOUT(rows.isStale(3), waitMs);
    qInfo("row stale %lld ms after its device went silent", silent.elapsed());
    QVERIFY(silent.elapsed() < 10 * OverviewRows::staleAfterMs);
    QVERIFY2(rows.stateText(3).contains(QRegularExpression("^(stale|not answering) since \\d\\d:\\d\\d:\\d\\d$")),
             qPrintable(rows.stateText(3)));
    QCOMPARE(rows.data(rows.index(3, OverviewRows::Serial), Qt::ForegroundRole).value<QBrush>(), grey);
    for (int row = 0; row < 10; ++row)
        if (row != 3) {
            QVERIFY2(!rows.isStale(row), qPrintable(QString("row %1: %2").arg(row).arg(rows.stateText(row))));
            QVERIFY(!rows.data(rows.index(row, OverviewRows::Serial), Qt::ForegroundRole).isValid());
        }

    QVERIFY(sim.setFault(4, Fault::None));
    QTRY_VERIFY_WITH_TIMEOUT(allLive(rows), waitMs);
    overview.stop();
    QVERIFY(!overview.isPolling());
}

void TestLineOverview::damagedRepliesHintAtConflict()
{
    QVector<DeviceConfig> devices = devicesAtThreeLines(3);
    devices[1].fault = Fault::BadCrc;
    Simulator sim(devices, QuickSim::options());
    QVERIFY(sim.start());
    LineOverview overview;
    overview.watch(lineOf(sim, devices));
    overview.start();
    OverviewRows &rows = *overview.rows();
    QTRY_COMPARE_WITH_TIMEOUT(rows.stateText(1), QString("replies damaged: possible ID conflict or wrong frame"),
                              waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rows.stateText(0) == "live" && rows.stateText(2) == "live", waitMs);
}

// The main window connected to one transmitter while the overview polls the others at three
// line settings: both go on, and the simulator's frame log shows every request after the reply
// to the one before. Opening another row moves the main window there, with the overview going on.
void TestLineOverview::sharesTheLineWithTheMainWindow_data()
{
    // How the main window names the line: as the overview does, or by a link to its node, as
    // /dev/serial/by-id names an adapter's /dev/ttyUSB0.
    QTest::addColumn<bool>("byLink");
    QTest::newRow("one name") << false;
    QTest::newRow("by a link") << true;
}

void TestLineOverview::sharesTheLineWithTheMainWindow()
{
    QFETCH(bool, byLink);
    const QVector<DeviceConfig> devices = devicesAtThreeLines(6);
    QTemporaryDir dir;
    const QString log = dir.filePath("frames.log");
    Simulator sim(devices, QuickSim::options(log));
    QVERIFY(sim.start());
    const QString link = dir.filePath("adapter");
    QVERIFY(QFile::link(sim.portPath(), link));
    Main window;
    window.setJournalFolder(dir.filePath("journal"));
    window.setConnectionTimings(TestTimings::requests());
    window.setWorkerTimings(TestTimings::worker());
    const LineFile::Line line = lineOf(sim, devices);
    ConnectInfo main = line.devices.at(1);
    main.portName = byLink ? link : line.portName;
    window.connect(main);
    QVERIFY(window.isConnected());

    auto *overview = window.findChild<LineOverview *>();
    overview->watch(line);
    overview->start();
    OverviewRows &rows = *overview->rows();
    QTRY_VERIFY_WITH_TIMEOUT(othersLive(rows, 1), waitMs);
    QCOMPARE(rows.stateText(1), QString("in the main window"));
    QVERIFY(!rows.isStale(1));
    QVERIFY2(overview->statusText().contains("ID 2 is polled by the main window"), qPrintable(overview->statusText()));
    // Both keep polling: the main window's device and the overview's each get requests on.
    const QList<LoggedFrame> before = readFrameLog(log);
    QTRY_VERIFY_WITH_TIMEOUT(requestsTo(readFrameLog(log), 2) > requestsTo(before, 2) + 20 &&
                                 requestsTo(readFrameLog(log), 5) > requestsTo(before, 5) + 4,
                             waitMs);
    QVERIFY(overview->isPolling());

    // Opening device 4's row: the main window goes there, the overview takes device 2 back.
    overview->table()->selectRow(3);
    // The record of device 2 is given up when asked.
    ModalBoxes::openedBy([&] { overview->findChild<QPushButton *>("overviewOpen")->click(); }, "Discard");
    QTRY_VERIFY_WITH_TIMEOUT(window.isConnected() && window.windowTitle().contains("Device ID 4"), waitMs);
    QVERIFY(overview->isPolling());
    QTRY_VERIFY_WITH_TIMEOUT(othersLive(rows, 3) && rows.stateText(1) == "live", waitMs);
    QCOMPARE(rows.stateText(3), QString("in the main window"));
    window.findChild<QAction *>("MenuDisconnect")->trigger();
    overview->stop();
    sim.stop();

    const QString overlap = firstOverlap(readFrameLog(log));
    QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
}

// A transmitter that answers later than the standard reply timeout: the overview reaches it once
// the window's Line options give it the time, as the main window would.
void TestLineOverview::followsTheWindowsLineOptions()
{
    QString error;
    const auto late = parseDeviceConfig("id=1,turnaround=150,serial=OV-LATE", &error);
    QVERIFY2(late, qPrintable(error));
    Simulator sim({*late}, QuickSim::options());
    QVERIFY(sim.start());
    QTemporaryDir dir;
    Main window;
    window.setJournalFolder(dir.filePath("journal"));
    auto *overview = window.findChild<LineOverview *>();
    overview->watch(lineOf(sim, {*late}));
    overview->start();
    OverviewRows &rows = *overview->rows();
    QTRY_COMPARE_WITH_TIMEOUT(rows.stateText(0), QString("not answering"), waitMs);

    ConnectRig::setLineOption(window, "spinBoxReplyTimeout", 300);
    QTRY_COMPARE_WITH_TIMEOUT(rows.stateText(0), QString("live"), waitMs);
    QCOMPARE(cell(rows, 0, OverviewRows::Serial), QString("OV-LATE"));
    overview->stop();
}

void TestLineOverview::savesTheLineFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hall");
    LineOverview overview;
    overview.setFileQuery([&](QWidget *, bool) { return path; });
    overview.watch({"/dev/ttyUSB7", {{3, {}, 0, 0}}});
    overview.findChild<QPushButton *>("overviewAdd")->click();
    overview.findChild<QPushButton *>("overviewSaveLine")->click();
    QString error;
    const auto saved = LineFile::read(path + ".line", &error);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(saved->portName, QString("/dev/ttyUSB7"));
    QCOMPARE(saved->devices.size(), 2);
    QCOMPARE(saved->devices.at(1).id, 1);

    LineOverview other;
    other.setFileQuery([&](QWidget *, bool) { return path + ".line"; });
    other.findChild<QPushButton *>("overviewOpenLine")->click();
    QCOMPARE(other.line().portName, QString("/dev/ttyUSB7"));
    QCOMPARE(other.rows()->rowCount(), 2);
}

QTEST_MAIN(TestLineOverview)
#include "tst_lineoverview.moc"
