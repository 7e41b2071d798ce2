// ruvi-cli info and read against simulated transmitters: what they print of each product, floats
// at full precision, values that were not read or are no numbers, the failures and their exit
// statuses. Under a comma-decimal locale, which must not reach the numbers printed.
#include "clirig.h"
#include "commalocale.h"
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "model/values.h"

#include <QJsonArray>
#include <QtTest>
#include <csignal>

using namespace CliRig;

namespace {

// The value at a dotted path ("display.out1.range.name") of a JSON object; undefined when a part
// is missing.
QJsonValue at(const QJsonObject &object, const QString &path)
{
    QJsonValue value = object;
    for (const QString &key : path.split('.')) {
        if (!value.isObject())
            return QJsonValue::Undefined;
        value = value.toObject().value(key);
    }
    return value;
}

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? "true" : "false";
    if (value.isNull())
        return "null";
    return value.isUndefined() ? "undefined" : "object";
}

QStringList deviceArguments(const QString &command, const Line &line, const DeviceConfig &config)
{
    return {command,
            "--port",
            line.port(),
            "--id",
            QString::number(config.id),
            "--baud",
            QString::number(config.baud),
            "--frame",
            frameNames.at(config.frame)};
}

// Writes words to a simulated device after the unlock, before the command under test opens the
// port.
bool writeBlock(const Line &line, const DeviceConfig &config, int reg, const QVector<quint16> &words)
{
    SerialLine serial;
    if (!serial.open({config.id, line.port(), int(Constant::baudRate.indexOf(config.baud)), config.frame}))
        return false;
    Requests device = serial.requests(config.id, ConnectionSequence::defaultTimings());
    return device.unlock(AccessCode::defaultCode) && device.writeBlock(reg, words);
}

QVector<quint16> floatWords(float a, float b)
{
    return Values::floatToWords(a, Values::WordOrder::CDAB) + Values::floatToWords(b, Values::WordOrder::CDAB);
}

} // namespace

class TestCliRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void infoDecodes_data();
    void infoDecodes();
    void infoFloatsAtFullPrecision();
    void infoValuesNotRead();
    void failures_data();
    void failures();
    void readQuantities_data();
    void readQuantities();
    void readCsv();
    void readValuesThatAreNoNumbers();
    void readEndsAtAFailedPoll();
    void difficultLines_data();
    void difficultLines();
    void readStopsOnSignal();
};

void TestCliRead::initTestCase()
{
    QString error;
    QVERIFY2(CommaLocale::enterProcess(&error), qPrintable(error));
}

// checks: "path=value" for a value, "path" for a part that is there, "!path" for one left out.
void TestCliRead::infoDecodes_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("checks");
    QTest::newRow("current outputs, alarm relay, sensor memory, mode 2")
        << "id=1,type=3,mode=2,serial=A-1"
        << QStringList{"identity.productType=3",
                       "identity.mode=2",
                       "identity.analogOutputs=current",
                       "sensor.type=RH",
                       "configuration.displayMode.name=Standard",
                       "configuration.unit.name=Metric",
                       "configuration.temperatureOffset.unit=℃",
                       "configuration.modbus.baud=9600",
                       "configuration.modbus.frame=N81",
                       "configuration.alarm.quantity.name=RelHum (RH)",
                       "configuration.alarm.setpoint.unit=%",
                       "display.out1.quantity.name=Temp (T)",
                       "display.out1.range.name=4 ~ 20 mA",
                       "display.out1.highScale.unit=℃",
                       "display.filter.name=Light",
                       "deviceInfo.serial=A-1",
                       "deviceInfo.calibrationDate=2024-03-15",
                       "deviceInfo.calibrationDateValid=true"};
    QTest::newRow("dew point at 19200 E81: mode 3 whatever it reports")
        << "id=5,baud=19200,frame=E81,type=9,mode=2"
        << QStringList{"baud=19200",
                       "frame=E81",
                       "identity.mode=3",
                       "identity.modeReported=2",
                       "display.out1.quantity.name=DPTemp (Td)",
                       "sensor.type=Dew point : -40 ℃"};
    QTest::newRow("voltage outputs, no relay, no sensor memory, no Modbus settings")
        << "id=12,baud=38400,type=1,mode=0,relay=0,eeprom=0"
        << QStringList{
               "identity.analogOutputs=voltage", "identity.sensorMemory=false", "!sensor",
               "!configuration.alarm",           "!configuration.modbus",       "display.out1.range.name=0 ~ 10 V"};
    QTest::newRow("RS-485 only: no ranges or scales")
        << "id=247,baud=115200,frame=O82,type=2"
        << QStringList{"identity.analogOutputs=none", "display.out1.quantity", "!display.out1.range",
                       "!display.out1.highScale", "configuration.modbus.frameIndex=5"};
}

void TestCliRead::infoDecodes()
{
    QFETCH(QString, device);
    QFETCH(QStringList, checks);
    const DeviceConfig config = CliRig::device(device);
    Line line({config});
    QVERIFY(line.start());
    const Run run = CliRig::run(deviceArguments("info", line, config) << "--json");
    QCOMPARE(run.status, 0);
    bool ok = false;
    const QList<QJsonObject> objects = jsonLines(run.out, &ok);
    QVERIFY(ok);
    QCOMPARE(objects.size(), 1);
    const QJsonObject &info = objects.first();
    QCOMPARE(at(info, "id").toInt(), config.id);
    for (const QString &check : checks) {
        if (check.startsWith('!')) {
            QVERIFY2(at(info, check.mid(1)).isUndefined(), qPrintable(check));
        } else if (!check.contains('=')) {
            QVERIFY2(!at(info, check).isUndefined(), qPrintable(check));
        } else {
            const QString path = check.section('=', 0, 0);
            QCOMPARE(text(at(info, path)), check.section('=', 1));
        }
    }

    // The same device as text: every section, the values as JSON has them.
    const Run plain = CliRig::run(deviceArguments("info", line, config));
    QCOMPARE(plain.status, 0);
    for (const char *heading : {"Identity", "Configuration", "Display", "Device info"})
        QVERIFY2(plain.out.contains("\n" + QString(heading) + "\n"), qPrintable(plain.out));
    QVERIFY2(plain.out.contains(at(info, "deviceInfo.model").toString()), qPrintable(plain.out));
}

void TestCliRead::infoFloatsAtFullPrecision()
{
    const DeviceConfig config = CliRig::device("id=3");
    Line line({config});
    QVERIFY(line.start());
    QVERIFY(writeBlock(line, config, Constant::setpoint, floatWords(12.7f, 0.1f)));
    QVERIFY(writeBlock(line, config, Constant::ch1_upperMeasRange, floatWords(123.456f, -0.3f)));
    QVERIFY(writeBlock(line, config, Constant::tempOffsetReal, {0, 35}));

    const Run json = run(deviceArguments("info", line, config) << "--json");
    QCOMPARE(json.status, 0);
    // As the shortest numbers that read back as the floats, not as their doubles (12.699999809...).
    for (const char *member : {R"("setpoint":{"unit":"%","value":12.7})", R"("hysteresis":{"unit":"%","value":0.1})",
                               R"("highScale":{"unit":"℃","value":123.456})", R"("lowScale":{"unit":"℃","value":-0.3})",
                               R"("temperatureOffset":{"unit":"℃","value":0.35})"})
        QVERIFY2(json.out.contains(QString::fromUtf8(member)), member);

    const Run plain = run(deviceArguments("info", line, config));
    for (const char *shown : {"Alarm setpoint       12.7 %", "OUT1 high scale      123.456 ℃",
                              "OUT1 low scale       -0.3 ℃", "Temperature offset   0.35 ℃"})
        QVERIFY2(plain.out.contains(QString::fromUtf8(shown)), qPrintable(plain.out));
}

void TestCliRead::infoValuesNotRead()
{
    // The setpoint and hysteresis are one read, which this device never answers.
    const DeviceConfig config = CliRig::device(QString("id=3,fault=silent,fault_reg=%1").arg(Constant::setpoint));
    Line line({config});
    QVERIFY(line.start());
    const Run json = run(deviceArguments("info", line, config) << "--json");
    QCOMPARE(json.status, 0);
    bool ok = false;
    const QJsonObject info = jsonLines(json.out, &ok).value(0);
    QVERIFY(ok);
    QVERIFY(at(info, "configuration.alarm.setpoint.value").isNull());
    QVERIFY(at(info, "configuration.alarm.hysteresis.value").isNull());
    QCOMPARE(at(info, "configuration.alarm.delay.value").toInt(), 10);

    const Run plain = run(deviceArguments("info", line, config));
    QCOMPARE(plain.status, 0);
    QVERIFY2(plain.out.contains("Alarm setpoint       not read\n"), qPrintable(plain.out));
    QVERIFY2(plain.out.contains("Alarm hysteresis     not read\n"), qPrintable(plain.out));
}

// Each with the message's words; nothing on standard output.
void TestCliRead::failures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("accessCode"); // empty: not set
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("words");
    const QString silentText = QString("id=4,fault=silent,fault_reg=%1").arg(Constant::modelName);
    for (const QString command : {"info", "read"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(command + ": " + name)) << command;
        };
        row("nothing at that ID") << "id=9,fault=silent"
                                  << "" << 1
                                  << QStringList{"device 9 on ", "(9600 N81) did not take the unlock",
                                                 "Write 768 mainFunction", "No reply",
                                                 "nothing answered: check the ID, the baud rate and frame"};
        row("another access code") << "id=2"
                                   << "0x1111" << 1
                                   << QStringList{"device 2 on ", "did not take the unlock", "Illegal data value"};
        row("silent in the middle of the sequence")
            << silentText << "" << 1 << QStringList{"device 4 on ", "stopped answering", "Read 32 modelName"};
        row("malformed access code") << "id=2"
                                     << "12ab" << 2 << QStringList{"RUVI_ACCESS_CODE", "--help"};
    }
}

void TestCliRead::failures()
{
    QFETCH(QString, command);
    QFETCH(QString, device);
    QFETCH(QString, accessCode);
    QFETCH(int, status);
    QFETCH(QStringList, words);
    DeviceConfig config = CliRig::device(device);
    const bool absent = config.fault == Fault::Silent && config.faultRegister < 0;
    // An ID nothing answers at: the line has another device.
    Line line({absent ? CliRig::device("id=1") : config});
    QVERIFY(line.start());
    if (!accessCode.isEmpty())
        qputenv("RUVI_ACCESS_CODE", accessCode.toLatin1());
    const Run run = CliRig::run(deviceArguments(command, line, config));
    qunsetenv("RUVI_ACCESS_CODE");
    QCOMPARE(run.status, status);
    for (const QString &word : words)
        QVERIFY2(run.err.contains(word), qPrintable(run.err));
    QVERIFY2(!run.err.contains("1111"), "the access code is never printed");
    QCOMPARE(run.out, QString());
}

void TestCliRead::readQuantities_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<QStringList>("quantities"); // "name [unit]"
    QTest::newRow("mode 2: all nine") << "id=1,type=3,mode=2" << false
                                      << QStringList{
                                             "Temp (T) [℃]",          "RelHum (RH) [%]",   "DPTemp (Td) [℃]",
                                             "FP/DPTemp (Tf/Td) [℃]", "WBTemp (Tw) [℃]",   "WPress (E) [mbar]",
                                             "MRatio (R) [g/kg]",     "AbsHum (A) [g/m3]", "SpEnth (S) [KJ/kg]"};
    QTest::newRow("mode 2 imperial") << "id=1,type=3,mode=2" << true
                                     << QStringList{
                                            "Temp (T) [℉]",          "RelHum (RH) [%]",     "DPTemp (Td) [℉]",
                                            "FP/DPTemp (Tf/Td) [℉]", "WBTemp (Tw) [℉]",     "WPress (E) [psi]",
                                            "MRatio (R) [gr/lb]",    "AbsHum (A) [gr/ft3]", "SpEnth (S) [BTU/lb]"};
    QTest::newRow("mode 1") << "id=7,baud=57600,type=4,mode=1" << false
                            << QStringList{"Temp (T) [℃]", "RelHum (RH) [%]", "DPTemp (Td) [℃]"};
    QTest::newRow("dew point: PPMv and PPMw")
        << "id=5,baud=19200,frame=E81,type=9" << false
        << QStringList{"Temp (T) [℃]",          "RelHum (RH) [%]", "DPTemp (Td) [℃]",
                       "FP/DPTemp (Tf/Td) [℃]", "PPMv [ppm]",      "PPMw [ppm]"};
    QTest::newRow("temperature only") << "id=8,type=5" << false << QStringList{"Temp (T) [℃]"};
    QTest::newRow("humidity only") << "id=9,type=7" << false << QStringList{"RelHum (RH) [%]"};
}

void TestCliRead::readQuantities()
{
    QFETCH(QString, device);
    QFETCH(bool, imperial);
    QFETCH(QStringList, quantities);
    const DeviceConfig config = CliRig::device(device);
    Line line({config});
    QVERIFY(line.start());
    if (imperial)
        QVERIFY(writeBlock(line, config, Constant::phyUnit, {1}));
    const Run run = CliRig::run(deviceArguments("read", line, config) << "--count"
                                                                      << "3"
                                                                      << "--interval"
                                                                      << "0"
                                                                      << "--json");
    QCOMPARE(run.status, 0);
    bool ok = false;
    const QList<QJsonObject> readings = jsonLines(run.out, &ok);
    QVERIFY(ok);
    QCOMPARE(readings.size(), 3);
    QDateTime previous;
    for (const QJsonObject &reading : readings) {
        QCOMPARE(reading.value("id").toInt(), config.id);
        QStringList named;
        for (const QJsonValue &q : reading.value("quantities").toArray()) {
            named << QString("%1 [%2]").arg(q["name"].toString(), q["unit"].toString());
            QVERIFY2(q["value"].isDouble(), qPrintable(named.last()));
        }
        QCOMPARE(named, quantities);
        QVERIFY(reading.value("out1").isDouble() && reading.value("out2").isDouble());
        const QDateTime time = QDateTime::fromString(reading.value("time").toString(), Qt::ISODateWithMs);
        QVERIFY2(time.isValid() && (!previous.isValid() || time > previous),
                 qPrintable(reading.value("time").toString()));
        previous = time;
    }
}

void TestCliRead::readCsv()
{
    const DeviceConfig config = CliRig::device("id=12,baud=38400,type=1,mode=0,serial=HT\"12");
    Line line({config});
    QVERIFY(line.start());
    const Run run = CliRig::run(deviceArguments("read", line, config) << "--count"
                                                                      << "4"
                                                                      << "--interval"
                                                                      << "0.1"
                                                                      << "--csv");
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.endsWith("\r\n"), qPrintable(run.out));
    const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"Device ID,12", "Serial number,\"HT\"\"12\"",
                          "Time,Temp (T) [℃],RelHum (RH) [%],OUT1 Temp (T) [℃],OUT2 RelHum (RH) [%]"}));
    QCOMPARE(lines.size(), 3 + 4);
    for (const QString &row : lines.mid(3)) {
        const QStringList fields = row.split(',');
        QCOMPARE(fields.size(), 5);
        QVERIFY2(QDateTime::fromString(fields.first(), Qt::ISODateWithMs).isValid(), qPrintable(row));
        for (const QString &field : fields.mid(1)) {
            bool number = false;
            QLocale::c().toFloat(field, &number);
            QVERIFY2(number, qPrintable(row));
        }
    }
}

void TestCliRead::readValuesThatAreNoNumbers()
{
    const DeviceConfig config = CliRig::device("id=1,type=3,mode=0,reading=nan");
    Line line({config});
    QVERIFY(line.start());
    const Run json = run(deviceArguments("read", line, config) << "--count"
                                                               << "1"
                                                               << "--json");
    QCOMPARE(json.status, 0);
    bool ok = false;
    const QJsonObject reading = jsonLines(json.out, &ok).value(0);
    QVERIFY(ok);
    QCOMPARE(reading.value("quantities").toArray().size(), 2);
    for (const QJsonValue &q : reading.value("quantities").toArray())
        QVERIFY(q["value"].isNull());
    QVERIFY(reading.value("out1").isNull() && reading.value("out2").isNull());

    const Run csv = run(deviceArguments("read", line, config) << "--count"
                                                              << "1"
                                                              << "--csv");
    QCOMPARE(csv.status, 0);
    QVERIFY2(csv.out.endsWith(",,,,\r\n"), qPrintable(csv.out));

    const Run plain = run(deviceArguments("read", line, config) << "--count"
                                                                << "1");
    QVERIFY2(plain.out.contains("Temp (T) nan ℃"), qPrintable(plain.out));
}

void TestCliRead::readEndsAtAFailedPoll()
{
    // The connection sequence takes under 40 replies: a poll after it gets none, and without
    // retries nothing saves it.
    const DeviceConfig config = CliRig::device("id=1,fault=silent,fault_every=40");
    Line line({config});
    QVERIFY(line.start());
    const Run run = CliRig::run(deviceArguments("read", line, config) << "--interval"
                                                                      << "0"
                                                                      << "--json"
                                                                      << "--retries"
                                                                      << "0");
    QCOMPARE(run.status, 1);
    bool ok = false;
    QVERIFY(!jsonLines(run.out, &ok).isEmpty());
    QVERIFY(ok);
    QVERIFY2(run.err.contains("device 1 on " + line.port() + " (9600 N81) gave no reading: Read") &&
                 run.err.contains("No reply"),
             qPrintable(run.err));
}

void TestCliRead::difficultLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // in standard error
    const QStringList two{"--count", "2", "--interval", "0"};
    QTest::newRow("info, one reply in three damaged")
        << "info"
        << "id=1,fault=badcrc,fault_every=3" << QStringList() << 0 << QString();
    QTest::newRow("read, one reply in three lost") << "read"
                                                   << "id=1,fault=silent,fault_every=3" << two << 0 << QString();
    // Damage of any kind at random, from the device's seed: the same replies in every run.
    QTest::newRow("info, a third of the replies damaged at random")
        << "info"
        << "id=1,noise=0.33" << QStringList() << 0 << QString();
    // About one poll in four loses a request after its retries: thirty readings come only when
    // it is asked again.
    QTest::newRow("read, a third of the replies damaged at random")
        << "read"
        << "id=1,noise=0.33" << QStringList{"--count", "30", "--interval", "0"} << 0 << QString();
    // A late reply is drained, never taken for the next request's: the failure is its own.
    QTest::newRow("info, late device, default timeout") << "info"
                                                        << "id=1,turnaround=200" << QStringList() << 1 << "No reply";
    QTest::newRow("info, late device, --timeout 300")
        << "info"
        << "id=1,turnaround=200" << QStringList{"--timeout", "300"} << 0 << QString();
    QTest::newRow("read, late device, --timeout 300")
        << "read"
        << "id=1,turnaround=200" << (QStringList{"--timeout", "300"} + two) << 0 << QString();
    QTest::newRow("retries out of range") << "info"
                                          << "id=1" << QStringList{"--retries", "6"} << 2 << "--retries";
    QTest::newRow("timeout out of range") << "read"
                                          << "id=1" << QStringList{"--timeout", "4"} << 2 << "--timeout";
}

void TestCliRead::difficultLines()
{
    QFETCH(QString, command);
    QFETCH(QString, device);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, said);
    const DeviceConfig config = CliRig::device(device);
    Line line({config});
    QVERIFY(line.start());
    const Run run = CliRig::run(deviceArguments(command, line, config) + options);
    QVERIFY2(run.status == status, qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY2(!run.err.contains("Wrong address"), qPrintable(run.err));
    QCOMPARE(run.out.isEmpty(), status != 0);
}

void TestCliRead::readStopsOnSignal()
{
    const DeviceConfig config = CliRig::device("id=1");
    Line line({config});
    QVERIFY(line.start());
    Running read;
    QVERIFY(read.start(deviceArguments("read", line, config) << "--interval"
                                                             << "0.2"));
    QTRY_VERIFY_WITH_TIMEOUT(read.out().count('\n') >= 2, 30000);
    QVERIFY(read.stop(SIGINT));
    QCOMPARE(read.status(), 0);
}

QTEST_GUILESS_MAIN(TestCliRead)
#include "tst_cliread.moc"
