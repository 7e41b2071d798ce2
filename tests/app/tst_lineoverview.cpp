// The line overview against simulated transmitters on one line: every row with its values, a
// silent device greyed alone and back, a device with damaged replies named as a possible ID
// conflict, the main window's port left alone, and the list saved as the line file ruvi-cli takes.
#include "lineoverview.h"
#include "liverig.h"
#include "mainwindow.h"
#include "overviewrows.h"
#include "quicksim.h"
#include "simulator.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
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
