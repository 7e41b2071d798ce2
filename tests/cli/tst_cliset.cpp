// ruvi-cli set against simulated transmitters: each setting written and read back, the rest of
// the device as it was; bad keys and values refused before anything is written; a group with a
// field not read, a refused write and a value that does not read back told with the device.
#include "cliline.h"
#include "model/constant.h"

#include <QtTest>

namespace {

using Settings = QMap<QString, QString>;

QStringList setArguments(int id, const QStringList &assignments)
{
    return QStringList{"set", "--port", "PORT", "--id", QString::number(id)} + assignments;
}

} // namespace

class TestCliSet : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void lineSettingsMoveTheDevice();
    void badInput_data();
    void badInput();
    void groupFieldNotRead();
    void refusedWrite();
    void valueThatDoesNotReadBack();
};

// Each row: the product type, the assignments, and what the device then holds for the keys
// given; every other setting stays as it was.
void TestCliSet::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<Settings>("expected");
    QTest::newRow("display mode by name")
        << 3 << QStringList{"display_mode=3-Line"} << Settings{{"display_mode", "3-Line"}};
    QTest::newRow("unit in lower case") << 3 << QStringList{"unit=imperial"} << Settings{{"unit", "Imperial"}};
    QTest::newRow("offsets, 2.3 exactly") << 3 << QStringList{"temp_offset=-1.25", "rh_offset=2.3"}
                                          << Settings{{"temp_offset", "-1.25"}, {"rh_offset", "2.3"}};
    QTest::newRow("every alarm field") << 3 << QStringList{"alarm_quantity=T",    "alarm_activation=Lo",
                                                           "alarm_setpoint=12.7", "alarm_hysteresis=0.5",
                                                           "alarm_delay=3600",    "alarm_latch=on"}
                                       << Settings{
                                              {"alarm_quantity", "Temp (T)"}, {"alarm_activation", "Decreasing(Lo)"},
                                              {"alarm_setpoint", "12.7"},     {"alarm_hysteresis", "0.5"},
                                              {"alarm_delay", "3600"},        {"alarm_latch", "On"}};
    QTest::newRow("one alarm field: its group as it was")
        << 3 << QStringList{"alarm_setpoint=-45.5"} << Settings{{"alarm_setpoint", "-45.5"}};
    QTest::newRow("OUT1 of a current product")
        << 3 << QStringList{"out1_quantity=Td", "out1_high_scale=60", "out1_low_scale=-20.25"}
        << Settings{{"out1_quantity", "DPTemp (Td)"}, {"out1_high_scale", "60"}, {"out1_low_scale", "-20.25"}};
    QTest::newRow("OUT2 of a voltage product")
        << 4 << QStringList{"out2_range=0~10V", "out2_quantity=1"}
        << Settings{{"out2_range", "0 ~ 10 V"}, {"out2_quantity", "RelHum (RH)"}};
    QTest::newRow("humidity only: its one quantity, range by index")
        << 8 << QStringList{"out1_quantity=RH", "out1_range=1"}
        << Settings{{"out1_quantity", "RelHum (RH)"}, {"out1_range", "0 ~ 5 V"}};
    QTest::newRow("dew point: line 3 PPMw")
        << 12 << QStringList{"line3_quantity=ppmw"} << Settings{{"line3_quantity", "PPMw"}};
    QTest::newRow("filter off") << 3 << QStringList{"filter=Off"} << Settings{{"filter", "Off"}};
}

void TestCliSet::roundTrip()
{
    QFETCH(int, type);
    QFETCH(QStringList, assignments);
    QFETCH(Settings, expected);
    CliLine line({simulated(1, type)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    Settings before = line.settingsOf(1);
    QVERIFY(!before.isEmpty());

    const CliLine::Run run = line.run(setArguments(1, assignments));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.contains("read back as written"), qPrintable(run.err));
    const QStringList printed = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), assignments.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString shown = it.key() + ": " + before.value(it.key()) + " -> " + it.value();
        QVERIFY2(printed.contains(shown), qPrintable(shown + " in " + run.out));
        before.insert(it.key(), it.value());
    }
    QCOMPARE(line.settingsOf(1), before);
}

void TestCliSet::lineSettingsMoveTheDevice()
{
    CliLine line({simulated(1)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    Settings before = line.settingsOf(1);
    const CliLine::Run run = line.run(setArguments(1, {"modbus_id=30", "baud=38400", "frame=O82", "unit=1"}));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.contains("Written to device 30 on " + line.port() + " (38400 O82)"), qPrintable(run.err));
    before.insert("modbus_id", "30");
    before.insert("baud", "38400");
    before.insert("frame", "O82");
    before.insert("unit", "Imperial");
    QCOMPARE(line.settingsOf(30, 2, 5), before);
    QCOMPARE(line.simulator().lineSettings(30).value_or(QPair<int, int>()), (QPair<int, int>(38400, 5)));
}

void TestCliSet::badInput_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("connects"); // the value is judged against what the device offers
    QTest::newRow("nothing to set") << 3 << QStringList{} << "no KEY=VALUE given" << false;
    QTest::newRow("unknown key") << 3 << QStringList{"unit=1", "colour=red"} << "unknown setting \"colour\"" << false;
    QTest::newRow("no value") << 3 << QStringList{"unit"} << "\"unit\" is not KEY=VALUE" << false;
    QTest::newRow("key twice") << 3 << QStringList{"unit=0", "unit=1"} << "unit is given twice" << false;
    QTest::newRow("unknown name") << 3 << QStringList{"filter=1", "unit=kelvin"} << "unit: \"kelvin\" is not one of"
                                  << true;
    QTest::newRow("decimal comma") << 3 << QStringList{"temp_offset=1,5"} << "temp_offset: \"1,5\" is not" << true;
    QTest::newRow("delay beyond an hour")
        << 3 << QStringList{"alarm_delay=3601"} << "alarm_delay: \"3601\" is not" << true;
    QTest::newRow("quantity the product lacks")
        << 5 << QStringList{"out1_quantity=RH"} << "out1_quantity: \"RH\" is not Temp (T) or 0" << true;
    QTest::newRow("voltage range on a current output")
        << 3 << QStringList{"out1_range=0~10V"} << "out1_range: \"0~10V\" is not 4 ~ 20 mA or 0" << true;
    QTest::newRow("alarm without a relay")
        << 4 << QStringList{"alarm_setpoint=3"} << "alarm_setpoint: the device has no alarm relay" << true;
    QTest::newRow("line settings on a product without them")
        << 0 << QStringList{"baud=19200"} << "baud: the device has no Modbus settings" << true;
    QTest::newRow("offset beyond what the write carries")
        << 3 << QStringList{"temp_offset=700"} << "temp_offset=700: beyond what the Temperature Offset write carries"
        << true;
}

void TestCliSet::badInput()
{
    QFETCH(int, type);
    QFETCH(QStringList, assignments);
    QFETCH(QString, told);
    QFETCH(bool, connects);
    DeviceConfig config = simulated(1, type, type != 4);
    CliLine line({config});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const CliLine::Run run = line.run(setArguments(1, assignments));
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // A value is judged once the device is read, and names the device.
    QCOMPARE(run.err.contains("device 1 on " + line.port()), connects);
    QCOMPARE(line.requests() > 0, connects);
    QCOMPARE(line.writesTo(1), QList<QByteArray>());
}

void TestCliSet::groupFieldNotRead()
{
    CliLine line({faulty(1, Fault::Silent, Constant::setpoint)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const CliLine::Run run = line.run(setArguments(1, {"unit=1", "alarm_delay=5"}));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("device 1 on " + line.port() +
                              " (9600 N81): alarm_setpoint was not read from the "
                              "device, and the Alarm write carries it too"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("nothing written"), qPrintable(run.err));
    QCOMPARE(line.writesTo(1), QList<QByteArray>());
}

void TestCliSet::refusedWrite()
{
    // The simulated device takes offsets up to 100.00; the write before it stays made.
    CliLine line({simulated(1)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const CliLine::Run run = line.run(setArguments(1, {"temp_offset=200", "unit=1"}));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("device 1 on " + line.port() +
                              " (9600 N81): the device refused the Temperature Offset write (temp_offset=200): Illegal "
                              "data value; written: Unit"),
             qPrintable(run.err));
    QCOMPARE(line.settingsOf(1).value("unit"), QString("Imperial"));
}

void TestCliSet::valueThatDoesNotReadBack()
{
    // The third request at the setpoint fails: the read, the write, then the read back.
    CliLine line({faulty(1, Fault::Exception, Constant::setpoint, 3)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const CliLine::Run run = line.run(setArguments(1, {"alarm_setpoint=30"}));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("device 1 on " + line.port() +
                              " (9600 N81): read back otherwise than written: "
                              "alarm_setpoint reads back (was not read from the "
                              "device), not 30"),
             qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliSet)
#include "tst_cliset.moc"
