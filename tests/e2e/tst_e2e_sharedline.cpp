// Lines as the window's line scheduler keeps them: the line overview through an unplug (every
// row resumes once the adapter is back), and the window and the Device Scan dialog over a
// tcp:// line to the simulator's RTU over TCP listener.
#include "e2e_rig.h"
#include "lineoverview.h"
#include "linkhealth.h"
#include "overviewrows.h"
#include "search.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace E2e;

class TestE2eSharedLine : public QObject
{
    Q_OBJECT

private slots:
    void overviewResumesAfterUnplug();
    void windowAndScanOverTcp();
};

namespace {

constexpr int waitMs = 20000;

bool allLive(const OverviewRows &rows)
{
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.stateText(row) != "live")
            return false;
    return true;
}

} // namespace

void TestE2eSharedLine::overviewResumesAfterUnplug()
{
    const QStringList devices{"--device", "id=1",           "--device", "id=2,baud=19200,frame=E81",
                              "--device", "id=3,baud=38400"};
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start(devices, &error), qPrintable(error));
    LineOverview overview;
    overview.watch({sim.link(), {{1, {}, 0, 0}, {2, {}, 1, 2}, {3, {}, 2, 0}}});
    overview.start();
    OverviewRows &rows = *overview.rows();
    QTRY_VERIFY_WITH_TIMEOUT(allLive(rows), waitMs);

    QCOMPARE(sim.stop(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(overview.statusText().startsWith("Port " + sim.link() + " lost: "), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rows.isStale(0) && rows.isStale(1) && rows.isStale(2), waitMs);

    QVERIFY2(sim.start(devices, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(overview.statusText(), "Port " + sim.link() + " is back; polling again", waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(allLive(rows), waitMs);
    QVERIFY(overview.isPolling());
}

void TestE2eSharedLine::windowAndScanOverTcp()
{
    SimulatorOptions options = QuickSim::options();
    options.listenRtu = SimulatorOptions::Listen{};
    QString error;
    Simulator sim({fixedAirDevice(3), fixedAirDevice(9)}, options);
    QVERIFY2(sim.start(&error), qPrintable(error));
    const QString line = "tcp://" + sim.rtuAddress();

    // The scan: the IDs at the server's line, and it says so.
    Search dialog;
    dialog.show();
    child<QComboBox>(&dialog, "ComboBox_port")->setEditText(line);
    child<QSpinBox>(&dialog, "spinBox_lastId")->setValue(12);
    child<QPushButton>(&dialog, "pushButton_search")->click();
    auto *status = child<QLabel>(&dialog, "label_scanStatus");
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("only IDs were tried"), waitMs);
    auto *table = child<QTableWidget>(&dialog, "tableWidget");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QString("3"));
    QCOMPARE(table->item(1, 0)->text(), QString("9"));

    // The window connects there and polls.
    Main window;
    window.setWorkerTimings(briskPolling());
    window.connect({9, line, 0, 0});
    QVERIFY2(window.isConnected(), qPrintable(window.statusBar()->currentMessage()));
    auto *health = window.findChild<LinkHealth *>();
    QTRY_VERIFY_WITH_TIMEOUT(health->counters().valid > 10, waitMs);
    QVERIFY2(health->summary().startsWith(line + " connected · ID 9 · server's line · "),
             qPrintable(health->summary()));
    QVERIFY2(health->summary().endsWith(" ms"), qPrintable(health->summary()));
    QCOMPARE(shownValues(window).first(), advancedModeTexts(21.5, 40).first());
}

QTEST_MAIN(TestE2eSharedLine)
#include "tst_e2e_sharedline.moc"
