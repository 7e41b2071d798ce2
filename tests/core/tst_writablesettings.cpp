// The table of writable settings: which a product offers, what a device model holds for each
// (and when it holds nothing that could be written back exactly), and values as text and JSON.
#include "commalocale.h"
#include "devicefixture.h"
#include "model/constant.h"
#include "settings/writablesettings.h"

#include <QtTest>
#include <cmath>
#include <functional>

using namespace WritableSettings;

using ModelChange = std::function<void(DeviceModel &)>;
Q_DECLARE_METATYPE(ModelChange)

namespace {

constexpr double refused = -999;

const Setting &setting(const QString &key)
{
    const Setting *found = find(key);
    if (!found)
        qFatal("no setting %s", qPrintable(key));
    return *found;
}

QStringList offeredKeys(const DeviceModel &device)
{
    QStringList keys;
    for (const Setting &s : all())
        if (isOffered(s, device))
            keys << s.key;
    return keys;
}

} // namespace

class TestWritableSettings : public QObject
{
    Q_OBJECT

private slots:
    void tableMatchesTheWriteCommands();
    void offered_data();
    void offered();
    void parse_data();
    void parse();
    void held_data();
    void held();
    void everyValueRoundTrips_data();
    void everyValueRoundTrips();
    void numbersUnderCommaLocale();
};

void TestWritableSettings::tableMatchesTheWriteCommands()
{
    // Each write command's data list is covered once, entry by entry, from 0.
    QMap<int, QList<int>> positions;
    QSet<QString> keys;
    for (const Setting &s : all()) {
        QVERIFY2(!keys.contains(s.key), qPrintable(s.key));
        keys.insert(s.key);
        positions[s.command] << s.position;
    }
    const QMap<int, QList<int>> expected{{Constant::displayModeApply, {0}},
                                         {Constant::unitApply, {0}},
                                         {Constant::tempOffsetApply, {0}},
                                         {Constant::relHumOffsetApply, {0}},
                                         {Constant::modbusConnectApply, {0, 1, 2}},
                                         {Constant::alarmApply, {0, 1, 2, 3, 4, 5}},
                                         {Constant::out1Apply, {0, 1, 2, 3}},
                                         {Constant::out2Apply, {0, 1, 2, 3}},
                                         {Constant::out3Apply, {0}},
                                         {Constant::filterApply, {0}}};
    QCOMPARE(positions, expected);
    QVERIFY(!find("nonsense"));
}

void TestWritableSettings::offered_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QStringList>("missing");
    const QStringList modbus{"modbus_id", "baud", "frame"};
    const QStringList alarm{"alarm_quantity",   "alarm_activation", "alarm_setpoint",
                            "alarm_hysteresis", "alarm_delay",      "alarm_latch"};
    const QStringList analog{"out1_range", "out1_high_scale", "out1_low_scale",
                             "out2_range", "out2_high_scale", "out2_low_scale"};
    QTest::newRow("current with Modbus settings and alarm") << 3 << true << QStringList{};
    QTest::newRow("current without Modbus settings") << 0 << true << modbus;
    QTest::newRow("no alarm relay") << 4 << false << alarm;
    QTest::newRow("RS-485 only: the quantities stay") << 2 << true << analog;
    QTest::newRow("dew-point RS-485 without relay") << 11 << false << alarm + analog;
}

void TestWritableSettings::offered()
{
    QFETCH(int, type);
    QFETCH(bool, relay);
    QFETCH(QStringList, missing);
    const DeviceModel device = DeviceFixture::model(type, 2, relay);
    QStringList expected;
    for (const Setting &s : all())
        if (!missing.contains(s.key))
            expected << s.key;
    QCOMPARE(offeredKeys(device), expected);
    for (const QString &key : missing)
        QVERIFY(!lackText(setting(key)).isEmpty());
}

void TestWritableSettings::parse_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("display mode by name") << "display_mode" << 3 << "3-Line" << 2.0;
    QTest::newRow("any case, spaces around") << "display_mode" << 3 << " large " << 0.0;
    QTest::newRow("by index") << "display_mode" << 3 << "1" << 1.0;
    QTest::newRow("index beyond the names") << "display_mode" << 3 << "3" << refused;
    QTest::newRow("unknown name") << "display_mode" << 3 << "Huge" << refused;
    QTest::newRow("unit") << "unit" << 3 << "imperial" << 1.0;
    QTest::newRow("activation by its short name") << "alarm_activation" << 3 << "Lo" << 1.0;
    QTest::newRow("activation without the short name") << "alarm_activation" << 3 << "increasing" << 0.0;
    QTest::newRow("latch") << "alarm_latch" << 3 << "ON" << 1.0;
    QTest::newRow("filter") << "filter" << 3 << "Heavy" << 3.0;

    QTest::newRow("quantity by short name") << "alarm_quantity" << 3 << "RH" << 1.0;
    QTest::newRow("quantity by full name, no spaces") << "out1_quantity" << 3 << "wbtemp(tw)" << 4.0;
    QTest::newRow("quantity with a slash") << "line3_quantity" << 3 << "Tf/Td" << 3.0;
    QTest::newRow("quantity the product lacks") << "alarm_quantity" << 3 << "PPMv" << refused;
    QTest::newRow("dew point: PPMv is index 4") << "out2_quantity" << 9 << "ppmv" << 4.0;
    QTest::newRow("humidity only: RH is its one entry") << "out1_quantity" << 7 << "RH" << 0.0;
    QTest::newRow("humidity only: no temperature") << "out1_quantity" << 7 << "T" << refused;
    QTest::newRow("humidity only: index 1 beyond its list") << "out1_quantity" << 7 << "1" << refused;

    QTest::newRow("current range") << "out1_range" << 3 << "4~20mA" << 0.0;
    QTest::newRow("voltage range on a current output") << "out1_range" << 3 << "0 ~ 10 V" << refused;
    QTest::newRow("voltage range") << "out2_range" << 1 << "0~10v" << 2.0;
    QTest::newRow("voltage range by index") << "out2_range" << 1 << "1" << 1.0;
    QTest::newRow("current range on a voltage output") << "out1_range" << 1 << "4 ~ 20 mA" << refused;

    QTest::newRow("offset") << "temp_offset" << 3 << "-1.5" << -1.5;
    QTest::newRow("offset in hundredths") << "rh_offset" << 3 << "0.29" << 0.29;
    QTest::newRow("offset finer than hundredths") << "temp_offset" << 3 << "1.234" << refused;
    QTest::newRow("offset with a decimal comma") << "temp_offset" << 3 << "1,5" << refused;
    QTest::newRow("offset not a number") << "temp_offset" << 3 << "nan" << refused;

    QTest::newRow("setpoint with decimals") << "alarm_setpoint" << 3 << "12.7" << 12.7;
    QTest::newRow("negative scale") << "out1_low_scale" << 3 << "-40" << -40.0;
    QTest::newRow("beyond a float") << "alarm_setpoint" << 3 << "1e39" << refused;
    QTest::newRow("infinite") << "out2_high_scale" << 3 << "inf" << refused;
    QTest::newRow("empty") << "alarm_hysteresis" << 3 << "" << refused;

    QTest::newRow("delay") << "alarm_delay" << 3 << "3600" << 3600.0;
    QTest::newRow("delay too long") << "alarm_delay" << 3 << "3601" << refused;
    QTest::newRow("delay negative") << "alarm_delay" << 3 << "-1" << refused;
    QTest::newRow("delay with a fraction") << "alarm_delay" << 3 << "1.5" << refused;
    QTest::newRow("Modbus ID") << "modbus_id" << 3 << "247" << 247.0;
    QTest::newRow("Modbus ID 0") << "modbus_id" << 3 << "0" << refused;
    QTest::newRow("baud rate") << "baud" << 3 << "19200" << 1.0;
    QTest::newRow("baud rate's index is no rate") << "baud" << 3 << "1" << refused;
    QTest::newRow("baud rate not in the table") << "baud" << 3 << "14400" << refused;
    QTest::newRow("frame by name") << "frame" << 3 << "e81" << 2.0;
    QTest::newRow("frame by index") << "frame" << 3 << "5" << 5.0;
    QTest::newRow("frame unknown") << "frame" << 3 << "N91" << refused;
}

void TestWritableSettings::parse()
{
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QString error;
    const auto value = WritableSettings::parse(setting(key), text, DeviceFixture::model(type), &error);
    QCOMPARE(value.value_or(refused), expected);
    if (!value)
        QVERIFY2(error.startsWith(key + ": \"" + text + "\" is not "), qPrintable(error));
}

// Each row changes the fixture, then names what the device holds for the key: its value as
// text, or a part of the reason it holds nothing to write back.
void TestWritableSettings::held_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<ModelChange>("change");
    QTest::addColumn<QString>("expected");
    using Change = ModelChange;
    const Change nothing = [](DeviceModel &) {};

    QTest::newRow("setpoint exactly as the float read") << 3 << "alarm_setpoint" << nothing << "12.7";
    QTest::newRow("setpoint not read") << 3 << "alarm_setpoint"
                                       << Change([](DeviceModel &d) { d.configuration.alarm->setpoint.reset(); })
                                       << "(was not read from the device)";
    QTest::newRow("hysteresis not a number")
        << 3 << "alarm_hysteresis" << Change([](DeviceModel &d) { d.configuration.alarm->hysteresis = NAN; })
        << "(reads as not a number)";
    QTest::newRow("scale not read") << 1 << "out2_low_scale"
                                    << Change([](DeviceModel &d) { d.display.out2->lowScale.reset(); })
                                    << "(was not read from the device)";
    QTest::newRow("display mode beyond the names")
        << 3 << "display_mode" << Change([](DeviceModel &d) { d.configuration.displayMode = 3; })
        << "(reads 3, which is none of Large, Standard, 3-Line)";
    QTest::newRow("imperial") << 3 << "unit" << nothing << "Imperial";
    QTest::newRow("unit beyond the names") << 3 << "unit" << Change([](DeviceModel &d) { d.configuration.unit = 2; })
                                           << "(reads 2, which is none of Metric, Imperial)";
    QTest::newRow("offset in hundredths") << 3 << "rh_offset" << nothing << "0.29";
    QTest::newRow("quantity code the product lists") << 3 << "alarm_quantity" << nothing << "RelHum (RH)";
    QTest::newRow("quantity code beyond the product's list")
        << 3 << "line3_quantity" << Change([](DeviceModel &d) { d.display.line3Quantity = 12; })
        << "(reads the quantity code 12, which this product does not list)";
    QTest::newRow("humidity only: code 1") << 8 << "out1_quantity" << nothing << "RelHum (RH)";
    QTest::newRow("humidity only: code 0 is none of its")
        << 8 << "out1_quantity" << Change([](DeviceModel &d) { d.display.ch1Quantity = 0; })
        << "(reads the quantity code 0, which this product does not list)";
    QTest::newRow("dew point: code 5 is PPMw")
        << 9 << "out2_quantity" << Change([](DeviceModel &d) { d.display.ch2Quantity = 5; }) << "PPMw";
    QTest::newRow("voltage range 5, 0") << 1 << "out1_range" << nothing << "0 ~ 5 V";
    QTest::newRow("voltage range words that name none")
        << 1 << "out1_range" << Change([](DeviceModel &d) { d.display.out1->upperRange = 7; })
        << "(reads the range words 7, 0, which name no range of this output)";
    QTest::newRow("voltage range 0, 5: the sum is no range written") << 1 << "out2_range" << Change([](DeviceModel &d) {
        d.display.out2 = AnalogOutput{0, 5, 1, 0};
    }) << "(reads the range words 0, 5, which name no range of this output)";
    QTest::newRow("current range 20, 0") << 0 << "out2_range" << nothing << "4 ~ 20 mA";
    QTest::newRow("current range that is not 20, 0")
        << 0 << "out2_range" << Change([](DeviceModel &d) { d.display.out2->upperRange = 10; })
        << "(reads the range words 10, 0, which name no range of this output)";
    QTest::newRow("delay beyond an hour")
        << 3 << "alarm_delay" << Change([](DeviceModel &d) { d.configuration.alarm->delay = 3601; })
        << "(reads 3601, beyond 3600 seconds)";
    QTest::newRow("baud rate index beyond the table")
        << 3 << "baud" << Change([](DeviceModel &d) { d.configuration.modbus->baudRateIndex = 5; })
        << "(reads the baud-rate index 5, which names no baud rate)";
    QTest::newRow("frame") << 3 << "frame" << nothing << "E81";
}

void TestWritableSettings::held()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(ModelChange, change);
    QFETCH(QString, expected);
    DeviceModel device = DeviceFixture::model(type);
    change(device);
    const Setting &s = setting(key);
    QCOMPARE(heldText(s, WritableSettings::held(s, device), device), expected);
}

void TestWritableSettings::everyValueRoundTrips_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("current, 9 quantities") << 3;
    QTest::newRow("voltage") << 4;
    QTest::newRow("dew point") << 12;
    QTest::newRow("humidity only") << 7;
}

// Each value the device holds goes to text and to JSON and comes back as the same value.
void TestWritableSettings::everyValueRoundTrips()
{
    QFETCH(int, type);
    DeviceModel device = DeviceFixture::model(type);
    device.configuration.alarm->setpoint = -0.1f;
    for (const Setting &s : all()) {
        if (!isOffered(s, device))
            continue;
        const auto value = WritableSettings::held(s, device).value;
        QVERIFY2(value, qPrintable(s.key));
        QString error;
        const auto fromText = WritableSettings::parse(s, text(s, *value, device), device, &error);
        QVERIFY2(fromText && same(s, *fromText, *value), qPrintable(s.key + ": " + error));
        const auto fromJson = WritableSettings::fromJson(s, toJson(s, *value, device), device, &error);
        QVERIFY2(fromJson && same(s, *fromJson, *value), qPrintable(s.key + ": " + error));
    }
}

void TestWritableSettings::numbersUnderCommaLocale()
{
    CommaLocale locale;
    QString error;
    if (!locale.apply(&error))
        QSKIP(qPrintable(error));
    const DeviceModel device = DeviceFixture::model(3);
    const Setting &offset = setting("temp_offset");
    QCOMPARE(WritableSettings::parse(offset, "-1.25", device, &error).value_or(refused), -1.25);
    QVERIFY(!WritableSettings::parse(offset, "-1,25", device, &error));
    QCOMPARE(text(setting("alarm_setpoint"), 12.7f, device), QString("12.7"));
    QCOMPARE(text(offset, -1.25, device), QString("-1.25"));
}

QTEST_GUILESS_MAIN(TestWritableSettings)
#include "tst_writablesettings.moc"
