// The line overview's Apply configuration... against simulated transmitters: the box lists each
// selected device's differences, Apply writes them while the overview polls, and the summary
// names each device's outcome, a refused write among them; the rows not selected are left alone.
#include "batchapplydialog.h"
#include "lineoverview.h"
#include "modalboxes.h"
#include "model/constant.h"
#include "overviewrows.h"
#include "quicksim.h"
#include "simulator.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using QuickSim::device;

constexpr int waitMs = 30000;

} // namespace

class TestBatchApply : public QObject
{
    Q_OBJECT

private slots:
    void summaryNamesEachOutcome();
};

void TestBatchApply::summaryNamesEachOutcome()
{
    QTemporaryDir dir;
    const QString profile = dir.filePath("site.json");
    QFile file(profile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "ruvi-profile", "version": 1, "settings": {"unit": "Imperial", "modbus_id": 9}})");
    file.close();

    // Device 2 refuses a new unit; device 4 is not selected.
    Simulator sim(
        {device("id=1"), device("id=2,fault=exception,fault_reg=86,fault_writes=1"), device("id=3"), device("id=4")},
        QuickSim::options());
    QVERIFY(sim.start());
    LineOverview overview;
    overview.setProfileQuery([&](QWidget *) { return profile; });
    overview.watch({sim.portPath(), {{1, {}, 0, 0}, {2, {}, 0, 0}, {3, {}, 0, 0}, {4, {}, 0, 0}}});
    overview.start();
    OverviewRows &rows = *overview.rows();
    QTRY_VERIFY_WITH_TIMEOUT(rows.stateText(3) == "live", waitMs);
    QItemSelectionModel &selection = *overview.table()->selectionModel();
    for (int row = 0; row < 3; ++row)
        selection.select(rows.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QString differences;
    QString summary;
    ModalBoxes boxes([&](QWidget *window) {
        auto *dialog = qobject_cast<BatchApplyDialog *>(window);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), waitMs);
        differences = dialog->text();
        QVERIFY(dialog->applyButton()->isEnabled());
        dialog->applyButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), waitMs);
        summary = dialog->text();
    });
    overview.findChild<QPushButton *>("overviewApply")->click();

    QCOMPARE(differences, QString("Device 1 at 9600 N81:\n  unit: Metric -> Imperial\n"
                                  "Device 2 at 9600 N81:\n  unit: Metric -> Imperial\n"
                                  "Device 3 at 9600 N81:\n  unit: Metric -> Imperial"));
    QCOMPARE(summary, QString("Device 1 at 9600 N81:\n  applied: Unit written and read back\n"
                              "Device 2 at 9600 N81:\n  failed: the device refused the Unit write "
                              "(unit=Imperial): Server device failure. Written: nothing\n"
                              "Device 3 at 9600 N81:\n  applied: Unit written and read back"));
    // Device 2's fault shapes its reply only; the row not selected keeps its unit.
    const QMap<int, int> units{{1, 1}, {3, 1}, {4, 0}};
    for (auto it = units.cbegin(); it != units.cend(); ++it)
        QCOMPARE(sim.registerWord(it.key(), Constant::phyUnit).value_or(99), it.value());
    for (int id = 1; id <= 4; ++id)
        QCOMPARE(sim.registerWord(id, Constant::address485).value_or(99), id);
    // The devices written are read again: their rows show the new unit.
    QTRY_VERIFY_WITH_TIMEOUT(rows.data(rows.index(0, OverviewRows::quantityColumn(0)), Qt::DisplayRole)
                                 .toString()
                                 .endsWith(QString::fromUtf8(" ℉")),
                             waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rows.stateText(0) == "live" && rows.stateText(2) == "live", waitMs);
}

QTEST_MAIN(TestBatchApply)
#include "tst_batchapply.moc"
