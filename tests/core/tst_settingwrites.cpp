// Changes of writable settings as the write commands that carry them: each group whole, its
// other settings as the device holds them, and refused when one of those is not held exactly.
#include "devicefixture.h"
#include "model/constant.h"
#include "model/values.h"
#include "settings/settingwrites.h"

#include <QtTest>

using SettingWrites::Change;

namespace {

Change change(const QString &key, double value)
{
    return {WritableSettings::find(key), value};
}

QList<int> commandsOf(const SettingWrites::Plan &plan)
{
    QList<int> commands;
    for (const SettingWrites::Group &group : plan.groups)
        commands << group.command;
    return commands;
}

} // namespace

class TestSettingWrites : public QObject
{
    Q_OBJECT

private slots:
    void groupKeepsWhatTheDeviceHolds();
    void groupsInOrderModbusLast();
    void unreadFieldOfTheGroupRefuses_data();
    void unreadFieldOfTheGroupRefuses();
    void givenFieldNeedsNoRead();
    void outputWithoutAnalogOutputs();
    void valueNoWriteCarries();
    void differencesNameEachSetting();
};

void TestSettingWrites::groupKeepsWhatTheDeviceHolds()
{
    // One alarm field changed: the other five go exactly as read, the setpoint's 12.7 included.
    const DeviceModel device = DeviceFixture::model(3);
    const SettingWrites::Plan plan = SettingWrites::plan({change("alarm_delay", 60)}, device);
    QVERIFY(plan.ok());
    QCOMPARE(plan.groups.size(), 1);
    const SettingWrites::Group &alarm = plan.groups.first();
    QCOMPARE(alarm.command, int(Constant::alarmApply));
    QCOMPARE(alarm.data, (QList<double>{1, 1, double(12.7f), 2.5, 60, 1}));
    QCOMPARE(alarm.members.size(), 6);
    const auto floats =
        Values::floatToWords(12.7f, Values::WordOrder::CDAB) + Values::floatToWords(2.5f, Values::WordOrder::CDAB);
    QCOMPARE(alarm.writes.at(1).words, floats);
    QCOMPARE(alarm.writes.at(2).words, (QVector<quint16>{60, 1}));
}

void TestSettingWrites::groupsInOrderModbusLast()
{
    const DeviceModel device = DeviceFixture::model(3);
    const SettingWrites::Plan plan =
        SettingWrites::plan({change("baud", 4), change("filter", 0), change("unit", 0), change("out1_high_scale", 50),
                             change("out1_quantity", 2), change("modbus_id", 9)},
                            device);
    QVERIFY(plan.ok());
    QCOMPARE(commandsOf(plan), (QList<int>{Constant::unitApply, Constant::out1Apply, Constant::filterApply,
                                           Constant::modbusConnectApply}));
    QCOMPARE(plan.groups.last().data, (QList<double>{9, 4, 2}));
    QCOMPARE(plan.groups.at(1).data, (QList<double>{2, 0, 50, -40}));
}

void TestSettingWrites::unreadFieldOfTheGroupRefuses_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("unread");
    QTest::newRow("alarm delay with the setpoint not read") << "alarm_delay"
                                                            << "alarm_setpoint";
    QTest::newRow("OUT2 quantity with its low scale not read") << "out2_quantity"
                                                               << "out2_low_scale";
    QTest::newRow("line settings with a baud rate beyond the table") << "modbus_id"
                                                                     << "baud";
}

void TestSettingWrites::unreadFieldOfTheGroupRefuses()
{
    QFETCH(QString, changed);
    QFETCH(QString, unread);
    DeviceModel device = DeviceFixture::model(3);
    device.configuration.alarm->setpoint.reset();
    device.display.out2->lowScale.reset();
    device.configuration.modbus->baudRateIndex = 9;
    const SettingWrites::Plan plan = SettingWrites::plan({change("unit", 0), change(changed, 1)}, device);
    QVERIFY(!plan.ok());
    QVERIFY2(plan.notHeld.startsWith(unread + " ") && plan.notHeld.contains("give " + unread + " a value"),
             qPrintable(plan.notHeld));
}

void TestSettingWrites::givenFieldNeedsNoRead()
{
    DeviceModel device = DeviceFixture::model(3);
    device.configuration.alarm->setpoint.reset();
    const SettingWrites::Plan plan =
        SettingWrites::plan({change("alarm_setpoint", 30), change("alarm_delay", 5)}, device);
    QVERIFY2(plan.ok(), qPrintable(plan.notHeld));
    QCOMPARE(plan.groups.first().data, (QList<double>{1, 1, 30, 2.5, 5, 1}));
}

void TestSettingWrites::outputWithoutAnalogOutputs()
{
    // An RS-485-only product has the quantity alone: only it is written, with no range or scale.
    const DeviceModel device = DeviceFixture::model(Constant::prodRs485);
    const SettingWrites::Plan plan = SettingWrites::plan({change("out2_quantity", 0)}, device);
    QVERIFY(plan.ok());
    QCOMPARE(plan.groups.first().members.size(), 1);
    QCOMPARE(plan.groups.first().writes.size(), 1);
    QCOMPARE(plan.groups.first().writes.first().reg, int(Constant::ch2_phyQuantity));
}

void TestSettingWrites::valueNoWriteCarries()
{
    // An offset pair holds 655.35 at most.
    const SettingWrites::Plan plan = SettingWrites::plan({change("temp_offset", 700)}, DeviceFixture::model(3));
    QVERIFY(plan.notHeld.isEmpty());
    QVERIFY2(plan.notCarried.contains("temp_offset=700") && plan.notCarried.contains("Temperature Offset"),
             qPrintable(plan.notCarried));
}

void TestSettingWrites::differencesNameEachSetting()
{
    const DeviceModel device = DeviceFixture::model(3);
    const SettingWrites::Plan plan = SettingWrites::plan({change("alarm_setpoint", 30), change("filter", 0)}, device);
    QVERIFY(plan.ok());
    DeviceModel readBack = device;
    readBack.configuration.alarm->setpoint = 30;
    readBack.display.filter = 0;
    QCOMPARE(SettingWrites::differences(plan.groups, readBack), QStringList());

    // A neighbour in the group counts as much as the setting given.
    readBack.configuration.alarm->hysteresis.reset();
    readBack.configuration.alarm->latch = 0;
    readBack.display.filter = 1;
    QCOMPARE(SettingWrites::differences(plan.groups, readBack),
             (QStringList{"alarm_hysteresis reads back (was not read from the device), not 2.5",
                          "alarm_latch reads back Off, not On", "filter reads back Light, not Off"}));
}

QTEST_GUILESS_MAIN(TestSettingWrites)
#include "tst_settingwrites.moc"
