#include "connectrig.h"
#include "device/serialline.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "search.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace ConnectRig;

// The connection sequence against the simulator: what the window shows for each product, the
// Device Info page, the failures, and Device > Connect with the search dialog.
class TestConnect : public QObject
{
    Q_OBJECT

private slots:
    void noisyLineConnects();
    void shapeByTypeAndMode_data();
    void shapeByTypeAndMode();
    void groupsByType_data();
    void groupsByType();
    void deviceInfo_data();
    void deviceInfo();
    void titlesAfterDewPointProduct();
    void labelsStayAligned_data();
    void labelsStayAligned();
    void portThatCannotOpen();
    void deviceThatDoesNotUnlock_data();
    void deviceThatDoesNotUnlock();
    void failedConnectionLeavesNoEarlierDevice_data();
    void failedConnectionLeavesNoEarlierDevice();
    void busyCursorWhileBlocking();
    void menuConnectDisconnectsFirst();
    void menuConnectRunsSequence();
};

namespace {

// Label numbers whose title, value and unit are all shown; fails the test when the three
// disagree.
QList<int> shownLabels(const Main &window)
{
    QList<int> shown;
    for (int n = 1; n <= 9; ++n) {
        int visible = 0;
        for (const char *kind : {"Title", "Value", "Unit"})
            if (!child<QLabel>(&window, qPrintable(QString("labelMeasure%1_%2").arg(kind).arg(n)))->isHidden())
                ++visible;
        if (visible != 0 && visible != 3)
            qFatal("label %d only partly shown", n);
        if (visible == 3)
            shown << n;
    }
    return shown;
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QStringList names(const QList<int> &entries)
{
    QStringList list;
    for (int entry : entries)
        list << Constant::measureName.at(entry);
    return list;
}

QString text(const Main &window, const char *label)
{
    return child<QLabel>(&window, label)->text();
}

QList<int> words(const Simulator &sim, int id, int reg, int count)
{
    QList<int> list;
    const auto held = sim.registerWords(id, reg, count);
    for (quint16 word : held.value())
        list << word;
    return list;
}

// What the pages of a window show, one line a named widget, and the title.
QStringList shown(const Main &window)
{
    QStringList lines{window.windowTitle()};
    const auto tabs = child<QTabWidget>(&window, "tabWidget");
    for (int page = 0; page < tabs->count(); ++page) {
        for (const QWidget *widget : tabs->widget(page)->findChildren<QWidget *>()) {
            const QString name = widget->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            QString line = QString("%1 %2 %3 tip \"%4\"")
                               .arg(name)
                               .arg(widget->isHidden() ? "hidden" : "shown")
                               .arg(widget->isEnabled() ? "enabled" : "disabled")
                               .arg(widget->toolTip());
            if (const auto label = qobject_cast<const QLabel *>(widget))
                line += " \"" + label->text() + "\"";
            if (const auto combo = qobject_cast<const QComboBox *>(widget))
                line += QString(" %1 of [%2]").arg(combo->currentIndex()).arg(items(combo).join(", "));
            if (const auto spin = qobject_cast<const QAbstractSpinBox *>(widget))
                line += " \"" + spin->text() + "\"";
            lines << line;
        }
    }
    return lines;
}

} // namespace

void TestConnect::shapeByTypeAndMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<QString>("title5");
    QTest::addColumn<QString>("title6");
    QTest::addColumn<int>("prodMode");

    for (int type = 0; type <= 14; ++type) {
        for (int mode = 0; mode <= 2; ++mode) {
            const QByteArray row = QString("type %1 mode %2").arg(type).arg(mode).toLatin1();
            // Titles not set keep the form's, which are the advanced mode's.
            if (type <= 4 && mode == 0)
                QTest::newRow(row) << type << mode << names({0, 1}) << QList<int>{1, 2} << "WBTemp"
                                   << "WPress" << 0;
            else if (type <= 4 && mode == 1)
                QTest::newRow(row) << type << mode << names({0, 1, 2}) << QList<int>{1, 2, 3} << "WBTemp"
                                   << "WPress" << 1;
            else if (type <= 4)
                QTest::newRow(row) << type << mode << names({0, 1, 2, 3, 4, 5, 6, 7, 8})
                                   << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << "WBTemp"
                                   << "WPress" << 2;
            else if (type <= 6)
                QTest::newRow(row) << type << mode << names({0}) << QList<int>{1} << "WBTemp"
                                   << "WPress" << 4;
            else if (type <= 8)
                QTest::newRow(row) << type << mode << names({1}) << QList<int>{2} << "WBTemp"
                                   << "WPress" << 5;
            else
                QTest::newRow(row) << type << mode << names({0, 1, 2, 3, 9, 10}) << QList<int>{1, 2, 3, 4, 5, 6}
                                   << "PPM(v)"
                                   << "PPM(w)" << 3;
        }
    }
}

void TestConnect::shapeByTypeAndMode()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QStringList, quantities);
    QFETCH(QList<int>, labels);

    Simulator sim({device(type, mode)}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->connect(lineOf(sim.portPath(), 1));

    QVERIFY(window->isConnected());
    QCOMPARE(shownLabels(*window), labels);
    QTEST(text(*window, "labelMeasureTitle_5"), "title5");
    QTEST(text(*window, "labelMeasureTitle_6"), "title6");
    QTEST(window->deviceModel().product.prodMode, "prodMode");
    for (const char *combo : {"comBoxPhyQuantity", "comBoxPhyOut1", "comBoxPhyOut2", "comBoxPhyOut3"})
        QCOMPARE(items(child<QComboBox>(window.get(), combo)), quantities);
    QVERIFY(window->windowTitle().endsWith("Device ID 1*"));
}

void TestConnect::groupsByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<QStringList>("ranges");

    const QStringList current{"4 ~ 20 mA"};
    const QStringList voltage{"0 ~ 1 V", "0 ~ 5 V", "0 ~ 10 V"};
    const QList<QStringList> rangesByType{current, voltage, {},      current, voltage, current, voltage, current,
                                          voltage, current, voltage, {},      current, voltage, voltage};
    for (int type = 0; type <= 14; ++type) {
        const bool modbus = !QList<int>{0, 1, 9, 10}.contains(type);
        for (bool relay : {true, false})
            QTest::addRow("type %d %s", type, relay ? "alarm" : "no alarm")
                << type << relay << modbus << rangesByType.at(type);
    }
}

void TestConnect::groupsByType()
{
    QFETCH(int, type);
    QFETCH(bool, relay);
    QFETCH(bool, modbus);
    QFETCH(QStringList, ranges);

    // Line settings apart from the form's defaults, so that loading them shows.
    DeviceConfig config = device(type, 2, relay);
    config.id = 7;
    config.baud = 19200;
    config.frame = 2;
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->connect(lineOf(sim.portPath(), 7, 19200, 2));
    QVERIFY(window->isConnected());

    QCOMPARE(child<QWidget>(window.get(), "groupBoxModbus")->isHidden(), !modbus);
    QCOMPARE(child<QWidget>(window.get(), "groupBoxAlarm")->isHidden(), !relay);
    QVERIFY(!child<QWidget>(window.get(), "groupBoxSensor")->isHidden());
    const bool analog = !ranges.isEmpty();
    for (const char *name : {"comBoxAnalogOut1", "spinBoxHighScaleOut1", "spinBoxLowScaleOut1", "comBoxAnalogOut2",
                             "spinBoxHighScaleOut2", "spinBoxLowScaleOut2"})
        QCOMPARE(child<QWidget>(window.get(), name)->isEnabled(), analog);
    QCOMPARE(items(child<QComboBox>(window.get(), "comBoxAnalogOut1")), ranges);
    QCOMPARE(items(child<QComboBox>(window.get(), "comBoxAnalogOut2")), ranges);

    const ConfigurationValues &values = window->deviceModel().configuration;
    QCOMPARE(QList<int>({values.displayMode, values.unit}),
             words(sim, 7, Constant::displayMode, 1) + words(sim, 7, Constant::phyUnit, 1));
    const QList<int> offsets = words(sim, 7, Constant::tempOffsetReal, 4);
    QCOMPARE(values.tempOffset, Values::offsetFromPair(offsets.at(0), offsets.at(1)));
    QCOMPARE(values.relHumOffset, Values::offsetFromPair(offsets.at(2), offsets.at(3)));
    QCOMPARE(values.modbus.has_value(), modbus);
    if (modbus) {
        QCOMPARE(QList<int>({values.modbus->address, values.modbus->baudRateIndex, values.modbus->dataFrameIndex}),
                 (QList<int>{7, 1, 2}));
        QCOMPARE(child<QSpinBox>(window.get(), "spinBoxDeviceID")->value(), 7);
        QCOMPARE(child<QComboBox>(window.get(), "comBoxBaudRate")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(window.get(), "comBoxDataFrame")->currentIndex(), 2);
    }
    QCOMPARE(values.alarm.has_value(), relay);
    if (relay) {
        const AlarmSettings &alarm = *values.alarm;
        QCOMPARE(QList<int>({alarm.quantityCode, alarm.activation, alarm.delay, alarm.latch}),
                 words(sim, 7, Constant::quantity, 2) + words(sim, 7, Constant::delay, 2));
        QCOMPARE(child<QSpinBox>(window.get(), "spinBoxDelay")->value(), int(alarm.delay));
        QVERIFY(alarm.setpoint.value_or(0) != 0);
    }

    const DisplayValues &display = window->deviceModel().display;
    QCOMPARE(display.out1.has_value(), analog);
    QCOMPARE(display.out2.has_value(), analog);
    if (analog) {
        QCOMPARE(QList<int>({display.out1->upperRange, display.out1->lowerRange, display.out2->upperRange,
                             display.out2->lowerRange}),
                 words(sim, 7, Constant::ch1_upperOutRange, 2) + words(sim, 7, Constant::ch2_upperOutRange, 2));
        QVERIFY(display.out1->highScale.value_or(0) != 0);
        QVERIFY(display.out2->highScale.value_or(0) != 0);
        QCOMPARE(child<QSpinBox>(window.get(), "spinBoxHighScaleOut1")->value(), int(*display.out1->highScale));
    }
    QCOMPARE(QList<int>({display.line3Quantity, display.filter}),
             words(sim, 7, Constant::out3Type, 1) + words(sim, 7, Constant::ch1_responseLevel, 1));
}

void TestConnect::deviceInfo_data()
{
    QTest::addColumn<bool>("eeprom");
    QTest::addColumn<int>("ability");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("sensorType");

    QTest::newRow("with EEPROM, RH") << true << 0 << "With EEPROM"
                                     << "RH";
    QTest::newRow("with EEPROM, -40") << true << 2 << "With EEPROM" << QString::fromUtf8("Dew point : -40 ℃");
    QTest::newRow("with EEPROM, unknown ability") << true << 7 << "With EEPROM"
                                                  << "Unknown";
    QTest::newRow("without EEPROM") << false << 0 << "Without EEPROM" << QString();
}

void TestConnect::deviceInfo()
{
    QFETCH(bool, eeprom);
    QFETCH(int, ability);

    DeviceConfig config = device(3, 2, true, eeprom);
    config.id = 5;
    config.ability = ability;
    config.model = "RUVI-M47-TEST";
    config.serial = "SN20180420";
    config.firmware = "V3.07";
    config.caldate = QDate(2018, 4, 20);
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    const ConnectInfo line = lineOf(sim.portPath(), 5);
    {
        // Offsets of -1.3 (temperature) and 2.5 (humidity), as another tool would have left them.
        SerialLine setter;
        QVERIFY(setter.open(line));
        Requests device = setter.requests(5, TestTimings::requests());
        QVERIFY(device.unlock(AccessCode::defaultCode));
        QVERIFY(device.writeBlock(Constant::tempOffsetReal, {130, 0, 0, 250}));
    }
    auto window = ConnectRig::window();
    window->connect(line);
    QVERIFY(window->isConnected());

    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1 Device ID 5*"));
    QCOMPARE(text(*window, "label_DeviceInfo_ModelName"), QString("RUVI-M47-TEST"));
    QCOMPARE(text(*window, "label_DeviceInfo_FirmwareVersion"), QString("V3.07"));
    QCOMPARE(text(*window, "label_DeviceInfo_SerialNumber"), QString("SN20180420"));
    QCOMPARE(text(*window, "label_DeviceInfo_CalibDate"), QString("2018/04/20"));
    QCOMPARE(text(*window, "label_DeviceInfo_TempOffset"), QString("-1.3"));
    QCOMPARE(text(*window, "label_DeviceInfo_RelHumOffset"), QString("2.5"));
    QTEST(text(*window, "label_DeviceInfo_Type"), "memory");
    QCOMPARE(child<QWidget>(window.get(), "groupBoxSensor")->isHidden(), !eeprom);
    if (eeprom) {
        QTEST(text(*window, "label_DeviceInfo_SensorType"), "sensorType");
        QCOMPARE(text(*window, "label_DeviceInfo_SensorSN"), QString("SSN20180420"));
    }
}

void TestConnect::titlesAfterDewPointProduct()
{
    DeviceConfig dewPoint = device(Constant::prodDPCurr, 0);
    DeviceConfig advanced = device(Constant::prodM47Curr, 2);
    advanced.id = 2;
    Simulator sim({dewPoint, advanced}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();

    window->connect(lineOf(sim.portPath(), 1));
    QCOMPARE(text(*window, "labelMeasureTitle_5"), QString("PPM(v)"));
    QCOMPARE(text(*window, "labelMeasureUnit_5"), QString("PPMv"));
    child<QAction>(window.get(), "MenuDisconnect")->trigger();
    window->connect(lineOf(sim.portPath(), 2));
    QVERIFY(window->isConnected());
    QCOMPARE(shownLabels(*window), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(text(*window, "labelMeasureTitle_5"), QString("WBTemp"));
    QCOMPARE(text(*window, "labelMeasureTitle_6"), QString("WPress"));
    QCOMPARE(text(*window, "labelMeasureUnit_6"), QString("mbar"));
}

void TestConnect::labelsStayAligned_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("eeprom");
    QTest::newRow("mode 0") << int(Constant::prodM47Curr) << 0 << true;
    QTest::newRow("mode 1") << int(Constant::prodM47Curr) << 1 << true;
    QTest::newRow("mode 2") << int(Constant::prodM47Curr) << 2 << true;
    QTest::newRow("mode 2 without sensor memory") << int(Constant::prodM47Curr) << 2 << false;
    QTest::newRow("temperature only") << int(Constant::prodM47OnlyTempCurr) << 2 << true;
    QTest::newRow("humidity only") << int(Constant::pordM47OnlyRelHumVolt) << 2 << true;
    QTest::newRow("dew point, type 12") << int(Constant::prodMT62Curr) << 2 << true;
    QTest::newRow("dew point, type 3 in mode 2 first") << int(Constant::prodDPCurr) << 2 << true;
}

void TestConnect::labelsStayAligned()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, eeprom);

    // Fixed readings, so that the value labels' texts are the same at every connection.
    DeviceConfig config = device(type, mode, true, eeprom);
    config.temp = 21.5;
    config.rh = 45.0;
    DeviceConfig other = device(Constant::prodM47Curr, 2);
    other.id = 2;
    Simulator sim({config, other}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *tabs = child<QTabWidget>(window.get(), "tabWidget");
    const auto firstValue = child<QLabel>(
        window.get(), type == Constant::pordM47OnlyRelHumVolt ? "labelMeasureValue_2" : "labelMeasureValue_1");
    // Where each label and group box shown on the Measurement and Device Info pages sits in the
    // window.
    const auto positionsNow = [&] {
        QStringList found;
        for (int page : {0, 3}) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QWidget *widget : tabs->widget(page)->findChildren<QWidget *>()) {
                if ((!qobject_cast<const QLabel *>(widget) && !qobject_cast<const QGroupBox *>(widget)) ||
                    !widget->isVisible())
                    continue;
                const QRect at(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
                found << QString("%1 %2,%3 %4x%5")
                             .arg(widget->objectName())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(at.width())
                             .arg(at.height());
            }
        }
        tabs->setCurrentIndex(0);
        return found;
    };
    // Once the layouts have settled: a slow build may still have a layout request pending.
    const auto positions = [&] {
        QStringList before;
        QStringList found = positionsNow();
        for (int i = 0; i < 50 && found != before; ++i) {
            QTest::qWait(20);
            before = std::exchange(found, positionsNow());
        }
        return found;
    };
    const auto connectTo = [&](int id) {
        window->connect(lineOf(sim.portPath(), id));
        QVERIFY(window->isConnected());
        QTRY_VERIFY(firstValue->text() != "None");
    };

    connectTo(1);
    const QStringList once = positions();
    // A second connection to the same device, and one after a device of another shape.
    for (int id : {1, 2, 1}) {
        child<QAction>(window.get(), "MenuDisconnect")->trigger();
        connectTo(id);
    }
    QCOMPARE(positions(), once);
    // The units relabelled as they are, as a successful Unit write does.
    window->setUnit(window->deviceModel().configuration.unit);
    QCOMPARE(positions(), once);
}

void TestConnect::portThatCannotOpen()
{
    Simulator sim({device(3, 2)}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->connect(lineOf(sim.portPath(), 1));
    QVERIFY(!shownLabels(*window).isEmpty());
    child<QAction>(window.get(), "MenuDisconnect")->trigger();

    QTemporaryDir dir;
    const QString missing = dir.filePath("no-such-port");
    window->connect(lineOf(missing, 1));
    QCOMPARE(window->statusBar()->currentMessage(),
             missing + " can't open: No such file or directory. Is the adapter plugged in?");
    QVERIFY(shownLabels(*window).isEmpty());
    QVERIFY(!window->isConnected());
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestConnect::deviceThatDoesNotUnlock_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("baud");
    QTest::addColumn<quint16>("deviceCode");
    QTest::addColumn<QString>("status");

    // Nothing at all came: the status says what to check.
    const QString silent = "Device can't connect: nothing answered: check the ID, the baud rate and frame, the "
                           "wiring (A and B swapped, termination), or run a scan";
    QTest::newRow("no device at the id") << 9 << 9600 << AccessCode::defaultCode << silent;
    QTest::newRow("other baud rate") << 1 << 19200 << AccessCode::defaultCode << silent;
    QTest::newRow("other access code") << 1 << 9600 << quint16(AccessCode::defaultCode ^ 0x1111)
                                       << "Device can't connect";
}

void TestConnect::deviceThatDoesNotUnlock()
{
    QFETCH(int, id);
    QFETCH(int, baud);
    QFETCH(quint16, deviceCode);
    QFETCH(QString, status);

    SimulatorOptions options = QuickSim::options();
    options.accessCode = deviceCode;
    Simulator sim({device(3, 2)}, options);
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->connect(lineOf(sim.portPath(), id, baud));

    QCOMPARE(window->statusBar()->currentMessage(), status);
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1"));
    QVERIFY(!window->isConnected());
    QVERIFY(!QApplication::overrideCursor());
}

void TestConnect::failedConnectionLeavesNoEarlierDevice_data()
{
    QTest::addColumn<QString>("line"); // the line of the failing connection
    QTest::addColumn<int>("id");
    QTest::newRow("no reply") << "good" << 9;
    QTest::newRow("reply stops after the unlock") << "good" << 2;
    QTest::newRow("other access code") << "other code" << 1;
    QTest::newRow("port that cannot open") << "missing" << 1;
}

void TestConnect::failedConnectionLeavesNoEarlierDevice()
{
    QFETCH(QString, line);
    QFETCH(int, id);

    // A device whose pages differ from the form's start in every group.
    DeviceConfig good = device(Constant::prodMT62Curr, 2);
    good.model = "EARLIER";
    DeviceConfig stops = device(Constant::prodM47Volt, 2);
    stops.id = 2;
    // Every read of its product type goes unanswered, retries and all: it takes the unlock only.
    stops.fault = Fault::Silent;
    stops.faultRegister = Constant::prodType;
    Simulator sim({good, stops}, QuickSim::options());
    SimulatorOptions otherCode = QuickSim::options();
    otherCode.accessCode = quint16(AccessCode::defaultCode ^ 0x1111);
    Simulator locked({device(Constant::prodM47Volt, 2)}, otherCode);
    QVERIFY(sim.start() && locked.start());
    QTemporaryDir dir;
    const QMap<QString, QString> ports{
        {"good", sim.portPath()}, {"other code", locked.portPath()}, {"missing", dir.filePath("no-such-port")}};

    auto window = ConnectRig::window();
    const QStringList start = shown(*window);
    window->connect(lineOf(sim.portPath(), 1));
    QVERIFY(window->isConnected());
    QVERIFY(shown(*window) != start);
    child<QAction>(window.get(), "MenuDisconnect")->trigger();

    window->connect(lineOf(ports.value(line), id));
    QVERIFY(!window->isConnected());
    QCOMPARE(shown(*window), start);
    QCOMPARE(window->deviceModel().product.prodType, ProductShape::of(999, 999).prodType);
}

void TestConnect::noisyLineConnects()
{
    // A third of the replies damaged at random (from the device's seed, so every run alike): the
    // window's retries, and more while the device answers, carry the sequence through. Each
    // connection meets other damage, and about one in three would lose a request after its
    // retries alone.
    DeviceConfig noisy = device(Constant::prodM47Curr, 2);
    noisy.noise = 0.33;
    Simulator sim({noisy}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    for (int connection = 1; connection <= 5; ++connection) {
        window->connect(lineOf(sim.portPath(), 1));
        QVERIFY2(window->isConnected(),
                 qPrintable(QString("connection %1: %2").arg(connection).arg(window->statusBar()->currentMessage())));
        QCOMPARE(window->deviceModel().info.serialNo, QString("RV24030001"));
        child<QAction>(window.get(), "MenuDisconnect")->trigger();
    }
}

void TestConnect::busyCursorWhileBlocking()
{
    Simulator sim({device(3, 2)}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    auto *tabs = child<QTabWidget>(window.get(), "tabWidget");
    tabs->setCurrentIndex(2);
    // The sequence shows the Measurement page while it blocks the window.
    std::optional<Qt::CursorShape> during;
    QObject::connect(tabs, &QTabWidget::currentChanged, [&] {
        during = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    window->connect(lineOf(sim.portPath(), 1));

    QVERIFY(window->isConnected());
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
}

void TestConnect::menuConnectDisconnectsFirst()
{
    Simulator sim({device(3, 2)}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();
    window->connect(lineOf(sim.portPath(), 1));
    QVERIFY(window->isConnected());

    QString titleWhileShown;
    bool connectedWhileShown = true;
    withModal([&] { child<QAction>(window.get(), "MenuConnect")->trigger(); },
              [&](QWidget *modal) {
                  QCOMPARE(modal->windowTitle(), QString("DeviceScan"));
                  titleWhileShown = window->windowTitle();
                  connectedWhileShown = window->isConnected();
              });
    QCOMPARE(titleWhileShown, QString("RUVI_3.0.1"));
    QVERIFY(!connectedWhileShown);
    // Closed without connecting: not connected, the old values still shown.
    QVERIFY(!window->isConnected());
    QCOMPARE(shownLabels(*window), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void TestConnect::menuConnectRunsSequence()
{
    DeviceConfig config = device(4, 1);
    config.id = 4;
    config.baud = 38400;
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    auto window = ConnectRig::window();

    withModal([&] { child<QAction>(window.get(), "MenuConnect")->trigger(); },
              [&](QWidget *modal) {
                  child<QComboBox>(modal, "ComboBox_port")->setCurrentText(sim.portPath());
                  child<QSpinBox>(modal, "spinBox_deviceID")->setValue(4);
                  child<QComboBox>(modal, "ComboBox_baudRate")->setCurrentIndex(2);
                  child<QComboBox>(modal, "ComboBox_dataFrame")->setCurrentIndex(0);
                  child<QPushButton>(modal, "pushButton_connect")->click();
              });
    QVERIFY(window->isConnected());
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1 Device ID 4*"));
    QCOMPARE(shownLabels(*window), (QList<int>{1, 2, 3}));
    QVERIFY(!window->findChild<Search *>()->isVisible());
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
