// The Apply buttons against the simulated transmitter: each queues its command with the data
// list of its group, which the device then holds; results go to the status bar or a box.

#include "liverig.h"
#include "modalboxes.h"
#include "model/constant.h"
#include "model/values.h"
#include "quiet.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

using LiveRig::child;
using Values::WordOrder;

class TestApply : public QObject
{
    Q_OBJECT

private slots:
    void applyWrites_data();
    void applyWrites();
    void unitRelabels();
    void failureShowsBox_data();
    void failureShowsBox();
    void followsDeviceToItsNewSettings();
    void deviceThatStaysShowsBox();
    void analogTable();
};

namespace {

void setIndex(Main &w, const char *combo, int index)
{
    child<QComboBox>(&w, combo)->setCurrentIndex(index);
}

void setValue(Main &w, const char *spinBox, int value)
{
    child<QSpinBox>(&w, spinBox)->setValue(value);
}

QVector<quint16> floatWords(float first, float second)
{
    return Values::floatToWords(first, WordOrder::CDAB) + Values::floatToWords(second, WordOrder::CDAB);
}

// What the device holds after the Apply, at the id it answers at then.
QVector<quint16> held(const Simulator &sim, int id, std::initializer_list<std::pair<int, int>> blocks)
{
    QVector<quint16> words;
    for (const auto &[reg, count] : blocks)
        words += sim.registerWords(id, reg, count).value_or(QVector<quint16>{0xDEAD});
    return words;
}

struct ApplyCase
{
    const char *name;
    int type;
    const char *button;
    const char *word; // the setting word of the result
    std::function<void(Main &)> set;
    std::function<QVector<quint16>(const Simulator &, int id)> read;
    QVector<quint16> expected;
    // The status once done; none: "Setting <word> Success".
    const char *status = nullptr;
};

const QVector<ApplyCase> &applyCases()
{
    static const QVector<ApplyCase> cases{
        {"Display Mode: 3-Line",
         3,
         "btnDisplayMode",
         "Display Mode",
         [](Main &w) { setIndex(w, "comBoxDisplayMode", 2); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::displayMode, 1}});
         },
         {2}},
        {"Unit: Imperial",
         3,
         "btnUnitSelection",
         "Unit",
         [](Main &w) { setIndex(w, "comBoxUnitSelection", 1); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::phyUnit, 1}});
         },
         {1}},
        {"Temperature Offset -1.5",
         3,
         "btnTempOffset",
         "Temperature Offset",
         [](Main &w) { child<QDoubleSpinBox>(&w, "doubleSpinBoxTempOffset")->setValue(-1.5); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::tempOffsetReal, 2}});
         },
         {150, 0}},
        {"Relative Humidity Offset 2.3",
         3,
         "btnRelHumOffset",
         "Relative Humidity Offset",
         [](Main &w) { child<QDoubleSpinBox>(&w, "doubleSpinBoxRelHumOffset")->setValue(2.3); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::rhOffsetReal, 2}});
         },
         {0, 230}},
        {"Modbus connect: ID 5, 19200, E, 8, 1",
         3,
         "btnMobusConnect",
         "Modbus connect",
         [](Main &w) {
             setValue(w, "spinBoxDeviceID", 5);
             setIndex(w, "comBoxBaudRate", 1);
             setIndex(w, "comBoxDataFrame", 2);
         },
         [](const Simulator &s, int) {
             const auto line = s.lineSettings(5).value_or(QPair<int, int>{0, 0});
             return held(s, 5, {{Constant::address485, 3}}) << quint16(line.first) << quint16(line.second);
         },
         {5, 1, 2, 19200, 2},
         "Device ID 5 at 19200 E81 answers"},
        {"Alarm: list order quantity, activation, setpoint, hysteresis, delay, latch", 3, "btnAlarm", "Alarm",
         [](Main &w) {
             setIndex(w, "comBoxPhyQuantity", 1);
             setIndex(w, "comBoxActivate", 1);
             setValue(w, "spinBoxSetpoint", 30);
             setValue(w, "spinBoxHysteresis", 2);
             setValue(w, "spinBoxDelay", 10);
             setIndex(w, "comBoxLatch", 1);
         },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::quantity, 2}, {Constant::setpoint, 4}, {Constant::delay, 2}});
         },
         QVector<quint16>{1, 1} + floatWords(30, 2) + QVector<quint16>{10, 1}},
        {"Output1 of a voltage product", Constant::prodVolt, "btnApplyOut1", "Output1",
         [](Main &w) {
             setIndex(w, "comBoxPhyOut1", 1);
             setIndex(w, "comBoxAnalogOut1", 2);
             setValue(w, "spinBoxHighScaleOut1", 80);
             setValue(w, "spinBoxLowScaleOut1", -20);
         },
         [](const Simulator &s, int id) {
             return held(
                 s, id,
                 {{Constant::ch1_phyQuantity, 1}, {Constant::ch1_upperOutRange, 2}, {Constant::ch1_upperMeasRange, 4}});
         },
         QVector<quint16>{1, quint16(Constant::upperVolt.at(2)), 0} + floatWords(80, -20)},
        {"Output2 of a current product", Constant::prodCurr, "btnApplyOut2", "Output2",
         [](Main &w) {
             setIndex(w, "comBoxPhyOut2", 0);
             setIndex(w, "comBoxAnalogOut2", 0);
             setValue(w, "spinBoxHighScaleOut2", 100);
             setValue(w, "spinBoxLowScaleOut2", 0);
         },
         [](const Simulator &s, int id) {
             return held(
                 s, id,
                 {{Constant::ch2_phyQuantity, 1}, {Constant::ch2_upperOutRange, 2}, {Constant::ch2_upperMeasRange, 4}});
         },
         QVector<quint16>{0, 20, 0} + floatWords(100, 0)},
        {"Output1 of a humidity-only product: its one entry is code 1",
         Constant::pordM47OnlyRelHumVolt,
         "btnApplyOut1",
         "Output1",
         [](Main &w) { setIndex(w, "comBoxPhyOut1", 0); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::ch1_phyQuantity, 1}});
         },
         {1}},
        {"Output3",
         3,
         "btnApplyOut3",
         "Output3",
         [](Main &w) { setIndex(w, "comBoxPhyOut3", 1); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::out3Type, 1}});
         },
         {1}},
        {"Filter Heavy",
         3,
         "btnApplyFilter",
         "Filter",
         [](Main &w) { setIndex(w, "comBoxFilter", 3); },
         [](const Simulator &s, int id) {
             return held(s, id, {{Constant::ch1_responseLevel, 1}});
         },
         {3}},
        {"Enter Analog Calib",
         3,
         "btnApplyAnalogCalib",
         "Enter Analog Calib",
         [](Main &) {},
         [](const Simulator &s, int id) {
             return QVector<quint16>{quint16(s.inAnalogCalibration(id).value_or(false))};
         },
         {1}},
    };
    return cases;
}

} // namespace

void TestApply::applyWrites_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < applyCases().size(); ++i)
        QTest::newRow(applyCases()[i].name) << i;
}

void TestApply::applyWrites()
{
    QFETCH(int, row);
    const ApplyCase &c = applyCases()[row];
    LiveRig::Connected rig(LiveRig::device(c.type, 0));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    c.set(window);

    const QStringList boxes = ModalBoxes::openedBy([&] {
        child<QPushButton>(&window, c.button)->click();
        const QString status = c.status ? QString(c.status) : QString("Setting %1 Success").arg(c.word);
        QTRY_COMPARE(window.statusBar()->currentMessage(), status);
    });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QCOMPARE(c.read(rig.simulator(), rig.id()), c.expected);
}

void TestApply::unitRelabels()
{
    LiveRig::Connected rig(LiveRig::device(3, 0));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    const auto unit = child<QLabel>(&window, "labelMeasureUnit_1");
    QCOMPARE(unit->text(), Constant::measureMetricUnit.at(0));

    setIndex(window, "comBoxUnitSelection", 1);
    child<QPushButton>(&window, "btnUnitSelection")->click();
    QTRY_COMPARE(window.statusBar()->currentMessage(), QString("Setting Unit Success"));
    QCOMPARE(unit->text(), Constant::measureImperialUnit.at(0));

    // Any other write leaves the units as they are.
    setIndex(window, "comBoxUnitSelection", 0);
    child<QPushButton>(&window, "btnApplyFilter")->click();
    QTRY_COMPARE(window.statusBar()->currentMessage(), QString("Setting Filter Success"));
    QCOMPARE(unit->text(), Constant::measureImperialUnit.at(0));
}

void TestApply::failureShowsBox_data()
{
    QTest::addColumn<bool>("refused"); // the device refuses; otherwise the combo shows no selection
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::newRow("the device refuses") << true << "btnApplyFilter"
                                        << "Error: Setting Filter Failure\nthe device refused the write: Server device "
                                           "failure [Yes]";
    QTest::newRow("a combo without a selection") << false << "btnApplyOut3"
                                                 << "Error: Setting Output3 Failure\na field holds a value the device "
                                                    "cannot take [Yes]";
}

void TestApply::failureShowsBox()
{
    QFETCH(bool, refused);
    QFETCH(QString, button);
    QFETCH(QString, box);
    LiveRig::Connected rig(LiveRig::device(3, 0));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    if (refused)
        rig.simulator().setFault(rig.id(), Fault::Exception);
    else
        setIndex(window, "comBoxPhyOut3", -1);
    const int out3Type = rig.simulator().registerWord(rig.id(), Constant::out3Type).value_or(-1);
    window.statusBar()->showMessage("before");

    const ModalBoxes boxes;
    child<QPushButton>(&window, qPrintable(button))->click();
    // The box is closed as soon as it is seen; a second one would be noted too.
    QTRY_VERIFY(!boxes.seen().isEmpty());
    QVERIFY(Quiet::staysFor([&] { return int(boxes.seen().size()); }));
    QCOMPARE(boxes.seen(), QStringList{box});
    QCOMPARE(window.statusBar()->currentMessage(), QString("before"));
    QCOMPARE(rig.simulator().registerWord(rig.id(), Constant::out3Type).value_or(-1), out3Type);
}

namespace {

// Sets the Modbus group to ID 7 at 19200 N81 and applies it.
void applyModbusChange(Main &window)
{
    setValue(window, "spinBoxDeviceID", 7);
    setIndex(window, "comBoxBaudRate", 1);
    setIndex(window, "comBoxDataFrame", 0);
    child<QPushButton>(&window, "btnMobusConnect")->click();
}

// The measurement reads to id at baud in frames.
int pollsAt(const QList<LoggedFrame> &frames, int id, int baud)
{
    int count = 0;
    for (const LoggedFrame &frame : frames)
        if (frame.baud == baud && frame.rx && LiveRig::isReadAt(frame.bytes, id, Constant::tempFloat))
            ++count;
    return count;
}

} // namespace

void TestApply::followsDeviceToItsNewSettings()
{
    LiveRig::Connected rig(LiveRig::device(3, 0));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTRY_VERIFY_WITH_TIMEOUT(window.recordSize() >= 2, 10000);

    const QStringList boxes = ModalBoxes::openedBy([&] {
        applyModbusChange(window);
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QString("Device ID 7 at 19200 N81 answers"),
                                  10000);
        const int rows = window.recordSize();
        QTRY_VERIFY_WITH_TIMEOUT(window.recordSize() >= rows + 3, 10000);
    });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1 Device ID 7*"));
    QVERIFY(window.isConnected());
    QVERIFY(child<QLabel>(&window, "labelLinkHealth")->text().contains(QString::fromUtf8("ID 7 · 19200 N81")));
    const QList<LoggedFrame> frames = rig.frames();
    QVERIFY(pollsAt(frames, 7, 19200) >= 3);
    // The record goes on: nothing of the readings before the change is lost.
    QVERIFY(pollsAt(frames, 1, 9600) >= 2);
    QVERIFY(window.recordSize() >= pollsAt(frames, 1, 9600));
}

void TestApply::deviceThatStaysShowsBox()
{
    DeviceConfig config = LiveRig::device(3, 0);
    config.switches = false;
    LiveRig::Connected rig(config);
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();

    const ModalBoxes boxes;
    QElapsedTimer clock;
    clock.start();
    applyModbusChange(window);
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.seen().isEmpty(), 15000);
    QCOMPARE(boxes.seen(),
             QStringList{"Error: Device ID 7 at 19200 N81 does not answer on " + rig.simulator().portPath() +
                         " after the Modbus connect change (before: ID 1 at 9600 N81). Polling goes on at "
                         "the new settings. [OK]"});
    // Not before the device has had its time.
    QVERIFY(clock.elapsed() >= Main::followAnswerMs);
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1 Device ID 7*"));
    QVERIFY(pollsAt(rig.frames(), 7, 19200) > 0);
}

void TestApply::analogTable()
{
    Main window;
    window.setAnalog({4000, 0, 20000, 12345, -1}, {5000, 1, 2, 3, 4}, {812, 0, 1, 65535, 7});
    const auto table = child<QTableWidget>(&window, "tableWidget");
    const QStringList column0{"4.000", "0.000", "20.000", "12.345", "-0.001"};
    const QStringList column2{"812", "0", "1", "65535", "7"};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(table->item(row, 0)->text(), column0[row]);
        QCOMPARE(table->item(row, 2)->text(), column2[row]);
        for (int column = 0; column < 3; ++column)
            QCOMPARE(table->item(row, column)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table->item(row, 2)->flags(), Qt::NoItemFlags);
        QVERIFY(table->item(row, 0)->flags() != Qt::NoItemFlags);
    }
    QCOMPARE(table->item(0, 1)->text(), QString("5.000"));
    QCOMPARE(table->item(1, 1)->text(), QString("0.001"));
}

QTEST_MAIN(TestApply)
#include "tst_apply.moc"
