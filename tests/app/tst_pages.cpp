#include "connectrig.h"
#include "model/constant.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace ConnectRig;

Q_DECLARE_METATYPE(std::optional<float>)

// The page loaders, called as the worker's page reads call them, on a window connected to a
// simulated product of the kind that matters.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void offsets_data();
    void offsets();
    void alarmRealsTruncated_data();
    void alarmRealsTruncated();
    void floatNotReadShowsUnread_data();
    void floatNotReadShowsUnread();
    void voltageRangeBySum_data();
    void voltageRangeBySum();
    void currentRangeAlways();
    void rs485LeavesRangesEmpty();
    void legend_data();
    void legend();
    void units_data();
    void units();
    void missingGroupsKeepTheirWidgets();
    void indexBeyondEntriesShowsNoSelection();
    void valuesWithoutAGroupKeepItsWidgets();
    void pageChangeReloadsFromDevice();
};

namespace {

// A simulated product and a window connected to it.
struct Connected
{
    explicit Connected(int type, bool relay = true) : sim({device(type, 2, relay)}, QuickSim::options())
    {
        if (sim.start())
            window->connect(lineOf(sim.portPath(), 1));
    }

    template <typename T> T *widget(const char *name) const { return child<T>(window.get(), name); }
    QComboBox *combo(const char *name) const { return widget<QComboBox>(name); }
    QSpinBox *spin(const char *name) const { return widget<QSpinBox>(name); }

    Simulator sim;
    std::unique_ptr<Main> window = ConnectRig::window();
};

// A whole Configuration page: display mode 1, metric, offsets 0, then the given Modbus and alarm
// settings.
ConfigurationValues config(quint16 id, quint16 baud, quint16 frame, quint16 quantity, quint16 activate, quint16 delay,
                           quint16 latch, std::optional<float> setpoint = 0.0f, std::optional<float> hysteresis = 0.0f)
{
    ConfigurationValues values;
    values.displayMode = 1;
    values.modbus = ModbusSettings{id, baud, frame};
    values.alarm = AlarmSettings{quantity, activate, delay, latch, setpoint, hysteresis};
    return values;
}

// A Display page with both outputs: range words and scales for each, then line 3 and the filter.
DisplayValues display(quint16 ch1, quint16 ch2, const QVector<quint16> &ranges, std::pair<float, float> scale1,
                      std::pair<float, float> scale2, quint16 line3 = 0, quint16 filter = 0)
{
    DisplayValues values;
    values.ch1Quantity = ch1;
    values.ch2Quantity = ch2;
    values.out1 = AnalogOutput{ranges.at(0), ranges.at(1), scale1.first, scale1.second};
    values.out2 = AnalogOutput{ranges.at(2), ranges.at(3), scale2.first, scale2.second};
    values.line3Quantity = line3;
    values.filter = filter;
    return values;
}

} // namespace

void TestPages::offsets_data()
{
    QTest::addColumn<int>("negative");
    QTest::addColumn<int>("positive");
    QTest::addColumn<double>("shown");

    QTest::newRow("0/250") << 0 << 250 << 2.5;
    QTest::newRow("130/0") << 130 << 0 << -1.3;
    QTest::newRow("0/0") << 0 << 0 << 0.0;
    QTest::newRow("both parts") << 300 << 50 << -2.5;
    QTest::newRow("hundredths round to one decimal") << 0 << 1234 << 12.3;
}

void TestPages::offsets()
{
    QFETCH(int, negative);
    QFETCH(int, positive);
    QFETCH(double, shown);

    Connected c(Constant::prodM47Curr);
    QVERIFY(c.window->isConnected());
    // Humidity takes the same words the other way round, so a swapped position shows.
    ConfigurationValues values;
    values.tempOffset = Values::offsetFromPair(quint16(negative), quint16(positive));
    values.relHumOffset = Values::offsetFromPair(quint16(positive), quint16(negative));
    c.window->setConfig(values);
    QCOMPARE(c.widget<QDoubleSpinBox>("doubleSpinBoxTempOffset")->value(), shown);
    QCOMPARE(c.widget<QDoubleSpinBox>("doubleSpinBoxRelHumOffset")->value(), shown == 0 ? 0.0 : -shown);
}

void TestPages::alarmRealsTruncated_data()
{
    QTest::addColumn<double>("real");
    QTest::addColumn<int>("setpoint");
    QTest::addColumn<int>("hysteresis");

    QTest::newRow("12.7") << 12.7 << 12 << 12;
    QTest::newRow("-12.7") << -12.7 << -12 << 0;
    QTest::newRow("0.99") << 0.99 << 0 << 0;
    QTest::newRow("-0.99") << -0.99 << 0 << 0;
    QTest::newRow("beyond the range") << 1e12 << 99999 << 99999;
    QTest::newRow("infinity below") << -std::numeric_limits<double>::infinity() << -99999 << 0;
}

void TestPages::alarmRealsTruncated()
{
    QFETCH(double, real);

    Connected c(Constant::prodM47Curr);
    QVERIFY(c.window->isConnected());
    c.spin("spinBoxSetpoint")->setValue(42);
    c.spin("spinBoxHysteresis")->setValue(7);
    c.window->setConfig(config(1, 0, 0, 0, 0, 10, 0, float(real), float(real)));
    QTEST(c.spin("spinBoxSetpoint")->value(), "setpoint");
    QTEST(c.spin("spinBoxHysteresis")->value(), "hysteresis");
}

void TestPages::floatNotReadShowsUnread_data()
{
    QTest::addColumn<std::optional<float>>("setpoint");
    QTest::addColumn<QString>("tip");
    QTest::newRow("not read") << std::optional<float>() << "not read";
    QTest::newRow("not a number") << std::optional<float>(std::numeric_limits<float>::quiet_NaN()) << "not a number";
}

void TestPages::floatNotReadShowsUnread()
{
    QFETCH(std::optional<float>, setpoint);

    Connected c(Constant::prodM47Curr);
    QVERIFY(c.window->isConnected());
    QSpinBox *box = c.spin("spinBoxSetpoint");
    box->setValue(42);
    // Neither the earlier value nor a made-up one: the box shows nothing, and says why.
    c.window->setConfig(config(1, 0, 0, 0, 0, 10, 0, setpoint, 3.0f));
    QCOMPARE(box->text().trimmed(), QString());
    QTEST(box->toolTip(), "tip");
    QCOMPARE(c.spin("spinBoxHysteresis")->value(), 3);
    QCOMPARE(c.spin("spinBoxHysteresis")->toolTip(), QString());

    // The next page read that brings it shows it as usual.
    c.window->setConfig(config(1, 0, 0, 0, 0, 10, 0, 25.0f, 3.0f));
    QCOMPARE(box->value(), 25);
    QCOMPARE(box->text(), QString("25"));
    QCOMPARE(box->toolTip(), QString());
}

void TestPages::voltageRangeBySum_data()
{
    QTest::addColumn<QVector<quint16>>("words");
    QTest::addColumn<QString>("range1");
    QTest::addColumn<QString>("range2");

    QTest::newRow("5,0 and 10,0") << QVector<quint16>{5, 0, 10, 0} << "0 ~ 5 V"
                                  << "0 ~ 10 V";
    QTest::newRow("0,0 and 1,0") << QVector<quint16>{0, 0, 1, 0} << "0 ~ 1 V"
                                 << "0 ~ 1 V";
    QTest::newRow("sums 5 and 10") << QVector<quint16>{3, 2, 4, 6} << "0 ~ 5 V"
                                   << "0 ~ 10 V";
    QTest::newRow("sums 7 and 11") << QVector<quint16>{7, 0, 11, 0} << "0 ~ 1 V"
                                   << "0 ~ 1 V";
    QTest::newRow("largest words") << QVector<quint16>{65535, 65535, 65535, 65535} << "0 ~ 1 V"
                                   << "0 ~ 1 V";
}

void TestPages::voltageRangeBySum()
{
    QFETCH(QVector<quint16>, words);

    Connected c(Constant::prodM47Volt);
    QVERIFY(c.window->isConnected());
    c.window->setDisplay(display(0, 1, words, {100, 0}, {100, 0}));
    QTEST(c.combo("comBoxAnalogOut1")->currentText(), "range1");
    QTEST(c.combo("comBoxAnalogOut2")->currentText(), "range2");
}

void TestPages::currentRangeAlways()
{
    Connected c(Constant::prodMT62Curr);
    QVERIFY(c.window->isConnected());
    c.combo("comBoxAnalogOut1")->setCurrentIndex(-1);
    c.combo("comBoxAnalogOut2")->setCurrentIndex(-1);
    c.window->setDisplay(display(0, 1, {5, 0, 10, 0}, {100, 0}, {100, 0}));
    QCOMPARE(c.combo("comBoxAnalogOut1")->currentText(), QString("4 ~ 20 mA"));
    QCOMPARE(c.combo("comBoxAnalogOut2")->currentText(), QString("4 ~ 20 mA"));
}

void TestPages::rs485LeavesRangesEmpty()
{
    Connected c(Constant::prodDPRS485);
    QVERIFY(c.window->isConnected());
    c.window->setDisplay(display(0, 1, {5, 0, 10, 0}, {100, 0}, {100, 0}));
    for (const char *name : {"comBoxAnalogOut1", "comBoxAnalogOut2"}) {
        QCOMPARE(c.combo(name)->count(), 0);
        QCOMPARE(c.combo(name)->currentIndex(), -1);
    }
}

void TestPages::legend_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("ch1");
    QTest::addColumn<int>("ch2");
    QTest::addColumn<QString>("legend1");
    QTest::addColumn<QString>("legend2");

    QTest::newRow("dew point, codes 4 and 5") << int(Constant::prodMT62Curr) << 4 << 5 << "OUT1 PPMv"
                                              << "OUT2 PPMw";
    QTest::newRow("dew point, codes 3 and 2") << int(Constant::prodMT62Curr) << 3 << 2 << "OUT1 FP/DPTemp (Tf/Td)"
                                              << "OUT2 DPTemp (Td)";
    QTest::newRow("dew point, codes 9 and 6") << int(Constant::prodMT62Curr) << 9 << 6 << "OUT1 ?"
                                              << "OUT2 ?";
    QTest::newRow("codes 0 and 1") << int(Constant::prodM47Curr) << 0 << 1 << "OUT1 Temp (T)"
                                   << "OUT2 RelHum (RH)";
    QTest::newRow("codes 8 and 10") << int(Constant::prodM47Curr) << 8 << 10 << "OUT1 SpEnth (S)"
                                    << "OUT2 PPMw";
    QTest::newRow("codes 11 and -1") << int(Constant::prodM47Curr) << 11 << -1 << "OUT1 ?"
                                     << "OUT2 ?";
}

void TestPages::legend()
{
    QFETCH(int, type);
    QFETCH(int, ch1);
    QFETCH(int, ch2);

    Connected c(type);
    QVERIFY(c.window->isConnected());
    c.window->setMeasurePhy(ch1, ch2);
    QTEST(c.widget<QLabel>("labelChannel1")->text(), "legend1");
    QTEST(c.widget<QLabel>("labelChannel2")->text(), "legend2");
}

void TestPages::units_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("unitType");
    QTest::addColumn<QStringList>("units");

    const QString c = QString::fromUtf8("℃");
    const QString f = QString::fromUtf8("℉");
    QTest::newRow("metric") << int(Constant::prodM47Curr) << 0
                            << QStringList{c, "%", c, c, c, "mbar", "g/kg", "g/m3", "KJ/kg"};
    QTest::newRow("imperial") << int(Constant::prodM47Curr) << 1
                              << QStringList{f, "%", f, f, f, "psi", "gr/lb", "gr/ft3", "BTU/lb"};
    QTest::newRow("other than 0 is imperial")
        << int(Constant::prodM47Curr) << 7 << QStringList{f, "%", f, f, f, "psi", "gr/lb", "gr/ft3", "BTU/lb"};
    QTest::newRow("dew point metric") << int(Constant::prodMT62Curr) << 0 << QStringList{c, "%", c, c, "PPMv", "PPMw"};
    QTest::newRow("dew point imperial") << int(Constant::prodMT62Curr) << 1
                                        << QStringList{f, "%", f, f, "PPMv", "PPMw"};
}

void TestPages::units()
{
    QFETCH(int, type);
    QFETCH(int, unitType);
    QFETCH(QStringList, units);

    Connected c(type);
    QVERIFY(c.window->isConnected());
    QStringList before;
    for (int n = 1; n <= 9; ++n)
        before << c.widget<QLabel>(qPrintable(QString("labelMeasureUnit_%1").arg(n)))->text();
    c.window->setUnit(unitType);
    // Labels past the list keep their text: a dew-point product hides them.
    const QStringList expected = units + before.mid(units.size());
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(c.widget<QLabel>(qPrintable(QString("labelMeasureUnit_%1").arg(n)))->text(), expected.at(n - 1));
}

void TestPages::missingGroupsKeepTheirWidgets()
{
    // Type 0 has neither Modbus settings nor, here, an alarm relay.
    Connected c(Constant::prodCurr, false);
    QVERIFY(c.window->isConnected());
    c.spin("spinBoxDeviceID")->setValue(33);
    c.combo("comBoxBaudRate")->setCurrentIndex(3);
    c.spin("spinBoxDelay")->setValue(44);
    c.combo("comBoxLatch")->setCurrentIndex(1);
    c.spin("spinBoxSetpoint")->setValue(55);

    c.window->setConfig(config(9, 1, 2, 0, 1, 10, 0, 12, 3));
    QCOMPARE(c.spin("spinBoxDeviceID")->value(), 33);
    QCOMPARE(c.combo("comBoxBaudRate")->currentIndex(), 3);
    QCOMPARE(c.spin("spinBoxDelay")->value(), 44);
    QCOMPARE(c.combo("comBoxLatch")->currentIndex(), 1);
    QCOMPARE(c.spin("spinBoxSetpoint")->value(), 55);
    QCOMPARE(c.combo("comBoxDisplayMode")->currentIndex(), 1);
}

void TestPages::indexBeyondEntriesShowsNoSelection()
{
    Connected c(Constant::prodM47Curr);
    QVERIFY(c.window->isConnected());
    ConfigurationValues values = config(247, 5, 6, 9, 2, 3600, 2);
    values.displayMode = 3;
    values.unit = 2;
    c.window->setConfig(values);
    for (const char *name : {"comBoxDisplayMode", "comBoxUnitSelection", "comBoxBaudRate", "comBoxDataFrame",
                             "comBoxPhyQuantity", "comBoxActivate", "comBoxLatch"})
        QCOMPARE(c.combo(name)->currentIndex(), -1);
    QCOMPARE(c.spin("spinBoxDeviceID")->value(), 247);
    QCOMPARE(c.spin("spinBoxDelay")->value(), 3600);

    c.window->setDisplay(display(9, 65535, {20, 0, 20, 0}, {0, 0}, {0, 0}, 9, 4));
    for (const char *name : {"comBoxPhyOut1", "comBoxPhyOut2", "comBoxPhyOut3", "comBoxFilter"})
        QCOMPARE(c.combo(name)->currentIndex(), -1);
}

void TestPages::valuesWithoutAGroupKeepItsWidgets()
{
    // A product with all the groups, given pages without them.
    Connected c(Constant::prodM47Volt);
    QVERIFY(c.window->isConnected());
    c.window->setConfig(config(5, 1, 2, 1, 1, 20, 1, 30, 2));
    c.window->setDisplay(display(1, 0, {5, 0, 10, 0}, {80, -40}, {100, 0}, 2, 3));

    ConfigurationValues bare;
    bare.displayMode = 2;
    bare.tempOffset = 2.5;
    c.window->setConfig(bare);
    QCOMPARE(c.combo("comBoxDisplayMode")->currentIndex(), 2);
    QCOMPARE(c.combo("comBoxUnitSelection")->currentIndex(), 0);
    QCOMPARE(c.widget<QDoubleSpinBox>("doubleSpinBoxTempOffset")->value(), 2.5);
    QCOMPARE(c.spin("spinBoxDeviceID")->value(), 5);
    QCOMPARE(c.combo("comBoxBaudRate")->currentIndex(), 1);
    QCOMPARE(c.spin("spinBoxSetpoint")->value(), 30);
    QCOMPARE(c.spin("spinBoxHysteresis")->value(), 2);
    QCOMPARE(c.spin("spinBoxDelay")->value(), 20);

    DisplayValues codesOnly;
    codesOnly.ch1Quantity = 0;
    codesOnly.ch2Quantity = 1;
    c.window->setDisplay(codesOnly);
    QCOMPARE(c.combo("comBoxPhyOut1")->currentIndex(), 0);
    QCOMPARE(c.combo("comBoxAnalogOut1")->currentText(), QString("0 ~ 5 V"));
    QCOMPARE(c.combo("comBoxAnalogOut2")->currentText(), QString("0 ~ 10 V"));
    QCOMPARE(c.spin("spinBoxHighScaleOut1")->value(), 80);
    QCOMPARE(c.spin("spinBoxLowScaleOut1")->value(), -40);
}

void TestPages::pageChangeReloadsFromDevice()
{
    Connected c(Constant::prodM47Volt);
    QVERIFY(c.window->isConnected());
    auto *tabs = c.widget<QTabWidget>("tabWidget");
    const auto device = [&c](int reg) { return int(c.sim.registerWord(1, reg).value()); };

    // Fields changed without Apply get the device's values back from the worker's page read.
    c.spin("spinBoxDelay")->setValue(device(Constant::delay) + 1);
    tabs->setCurrentIndex(1);
    QTRY_COMPARE(c.spin("spinBoxDelay")->value(), device(Constant::delay));

    c.combo("comBoxFilter")->setCurrentIndex(device(Constant::ch1_responseLevel) + 1);
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(c.combo("comBoxFilter")->currentIndex(), device(Constant::ch1_responseLevel));

    auto *legend = c.widget<QLabel>("labelChannel1");
    const QString shown = legend->text();
    legend->setText("OUT1");
    tabs->setCurrentIndex(0);
    QTRY_COMPARE(legend->text(), shown);
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
