// Topics and JSON payloads: what a subscriber parses, whatever the locale.
#include "commalocale.h"
#include "discovery.h"
#include "files/timetext.h"
#include "payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest>
#include <cmath>

namespace {

QJsonObject parsed(const QByteArray &payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), payload.constData());
    return document.object();
}

Mqtt::Reading sample()
{
    Mqtt::Reading reading;
    reading.time = QDateTime(QDate(2024, 4, 20), QTime(17, 41, 29, 120), Qt::OffsetFromUTC, 7200);
    reading.id = 12;
    reading.serial = "RV2403-12";
    reading.quantities = {{"Temp (T)", QString::fromUtf8("℃"), 23.5, "temperature"},
                          {"RelHum (RH)", "%", 45.125, "relative_humidity"},
                          {"DPTemp (Td)", QString::fromUtf8("℃"), std::nan(""), "dew_point"},
                          {"WPress (E)", "mbar", 1e-7, "vapour_pressure"},
                          {"AbsHum (A)", "g/m3", -HUGE_VAL, "absolute_humidity"}};
    reading.out1 = 12.000000000000002;
    reading.out2 = HUGE_VAL;
    return reading;
}

} // namespace

class TestMqttPayload : public QObject
{
    Q_OBJECT

private slots:
    void topicLevel_data();
    void topicLevel();
    void topicsOfSerial();
    void prefix_data();
    void prefix();
    void isoTime_data();
    void isoTime();
    void reading();
    void readingUnderCommaLocale();
    void readingWithoutTime();
    void info();
    void homeAssistantUnit_data();
    void homeAssistantUnit();
    void discovery();
};

void TestMqttPayload::topicLevel_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("level");
    QTest::newRow("plain") << "RV2403-1"
                           << "RV2403-1";
    QTest::newRow("slash would add a level") << "A/B"
                                             << "A_B";
    QTest::newRow("wildcards") << "x+y#"
                               << "x_y_";
    QTest::newRow("control characters") << QString("a\tb") + QChar(1) << "a_b_";
    QTest::newRow("empty") << ""
                           << "_";
    QTest::newRow("Latin-1 kept") << QString::fromUtf8("Ä-7") << QString::fromUtf8("Ä-7");
}

void TestMqttPayload::topicLevel()
{
    QFETCH(QString, serial);
    QTEST(Mqtt::topicLevel(serial), "level");
}

void TestMqttPayload::topicsOfSerial()
{
    QCOMPARE(Mqtt::readingTopic("ruvi", "A/1"), QString("ruvi/A_1/reading"));
    QCOMPARE(Mqtt::infoTopic("site/hall 2", "SN9"), QString("site/hall 2/SN9/info"));
    QCOMPARE(Mqtt::statusTopic("ruvi", ""), QString("ruvi/_/status"));
}

void TestMqttPayload::prefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("good");
    QTest::newRow("default") << "ruvi" << true;
    QTest::newRow("levels") << "plant/line1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("single-level wildcard") << "plant/+" << false;
    QTest::newRow("multi-level wildcard") << "#" << false;
    QTest::newRow("trailing slash") << "ruvi/" << false;
    QTest::newRow("NUL") << QString("ru") + QChar(0) + "vi" << false;
}

void TestMqttPayload::prefix()
{
    QFETCH(QString, prefix);
    QFETCH(bool, good);
    QString error;
    QCOMPARE(Mqtt::checkPrefix(prefix, &error), good);
    QCOMPARE(error.isEmpty(), good);
}

void TestMqttPayload::isoTime_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    const QDate date(2024, 4, 20);
    QTest::newRow("UTC") << QDateTime(date, QTime(17, 41, 29, 120), Qt::UTC) << "2024-04-20T17:41:29.120+00:00";
    QTest::newRow("east, padded milliseconds")
        << QDateTime(date, QTime(7, 1, 2, 5), Qt::OffsetFromUTC, 7200) << "2024-04-20T07:01:02.005+02:00";
    QTest::newRow("west with half hours")
        << QDateTime(date, QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -(3 * 3600 + 1800))
        << "2024-04-20T23:59:59.999-03:30";
    QTest::newRow("zone in summer") << QDateTime(date, QTime(12, 0), QTimeZone("Europe/Berlin"))
                                    << "2024-04-20T12:00:00.000+02:00";
    QTest::newRow("zone in winter") << QDateTime(QDate(2024, 1, 5), QTime(12, 0), QTimeZone("Europe/Berlin"))
                                    << "2024-01-05T12:00:00.000+01:00";
    QTest::newRow("small year") << QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), Qt::UTC)
                                << "0999-01-02T03:04:05.000+00:00";
    QTest::newRow("invalid") << QDateTime() << "";
}

void TestMqttPayload::isoTime()
{
    QFETCH(QDateTime, time);
    QTEST(TimeText::isoText(time), "text");
}

void TestMqttPayload::reading()
{
    const QByteArray payload = Mqtt::readingPayload(sample());
    const QJsonObject object = parsed(payload);
    QCOMPARE(object.value("time").toString(), QString("2024-04-20T17:41:29.120+02:00"));
    QCOMPARE(object.value("id").toInt(), 12);
    QCOMPARE(object.value("out1").toDouble(), 12.000000000000002);
    QVERIFY(object.value("out2").isNull());

    const QJsonArray quantities = object.value("quantities").toArray();
    QCOMPARE(quantities.size(), 5);
    // In the device's order, each with its unit; a value that is not finite is null, not a number made up.
    QStringList names;
    for (const QJsonValue &q : quantities)
        names << q.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{"Temp (T)", "RelHum (RH)", "DPTemp (Td)", "WPress (E)", "AbsHum (A)"}));
    QCOMPARE(quantities.at(0).toObject().value("unit").toString(), QString::fromUtf8("℃"));
    QCOMPARE(quantities.at(0).toObject().value("value").toDouble(), 23.5);
    QCOMPARE(quantities.at(1).toObject().value("value").toDouble(), 45.125);
    QVERIFY(quantities.at(2).toObject().value("value").isNull());
    QVERIFY(quantities.at(2).toObject().contains("value"));
    QCOMPARE(quantities.at(3).toObject().value("value").toDouble(), 1e-7);
    QVERIFY(quantities.at(4).toObject().value("value").isNull());
    // The same values flat by key, the outputs with them.
    const QJsonObject values = object.value("values").toObject();
    QCOMPARE(values.keys(), (QStringList{"absolute_humidity", "dew_point", "out1", "out2", "relative_humidity",
                                         "temperature", "vapour_pressure"}));
    QCOMPARE(values.value("temperature").toDouble(), 23.5);
    QCOMPARE(values.value("vapour_pressure").toDouble(), 1e-7);
    QCOMPARE(values.value("out1").toDouble(), 12.000000000000002);
    for (const char *key : {"dew_point", "absolute_humidity", "out2"})
        QVERIFY2(values.value(key).isNull(), key);
    // Sent as UTF-8, on one line.
    QVERIFY(payload.contains(QString::fromUtf8("\"℃\"").toUtf8()));
    QVERIFY(!payload.contains('\n'));
}

void TestMqttPayload::readingUnderCommaLocale()
{
    const QByteArray plain = Mqtt::readingPayload(sample());
    CommaLocale locale;
    QString error;
    QVERIFY2(locale.apply(&error), qPrintable(error));
    const QByteArray payload = Mqtt::readingPayload(sample());
    QCOMPARE(payload, plain);
    QVERIFY(payload.contains("45.125"));
    QCOMPARE(parsed(payload).value("quantities").toArray().at(1).toObject().value("value").toDouble(), 45.125);
}

void TestMqttPayload::readingWithoutTime()
{
    Mqtt::Reading reading = sample();
    reading.time = QDateTime();
    reading.quantities.clear();
    const QJsonObject object = parsed(Mqtt::readingPayload(reading));
    QVERIFY(object.contains("time"));
    QVERIFY(object.value("time").isNull());
    QCOMPARE(object.value("quantities").toArray().size(), 0);
}

void TestMqttPayload::info()
{
    Mqtt::DeviceInfo info{"RV2403-12", "HTX-40", "V2.14", 9, 1, "imperial", 12, 19200, "E81", "RH", "2024-03-15", {}};
    info.quantities = {{"Temp (T)", QString::fromUtf8("℉"), Mqtt::noValue, "temperature"},
                       {"OUT1 Temp (T)", QString::fromUtf8("℉"), Mqtt::noValue, "out1"}};
    QJsonObject object = parsed(Mqtt::infoPayload(info));
    QCOMPARE(object.value("serial").toString(), QString("RV2403-12"));
    QCOMPARE(object.value("model").toString(), QString("HTX-40"));
    QCOMPARE(object.value("firmware").toString(), QString("V2.14"));
    QCOMPARE(object.value("productType").toInt(), 9);
    QCOMPARE(object.value("mode").toInt(), 1);
    QCOMPARE(object.value("units").toString(), QString("imperial"));
    QCOMPARE(object.value("id").toInt(), 12);
    QCOMPARE(object.value("baud").toInt(), 19200);
    QCOMPARE(object.value("frame").toString(), QString("E81"));
    QCOMPARE(object.value("sensor").toString(), QString("RH"));
    QCOMPARE(object.value("calibrationDate").toString(), QString("2024-03-15"));
    const QJsonObject quantities = object.value("quantities").toObject();
    QCOMPARE(quantities.keys(), (QStringList{"out1", "temperature"}));
    QCOMPARE(quantities.value("out1").toObject(),
             (QJsonObject{{"name", "OUT1 Temp (T)"}, {"unit", QString::fromUtf8("℉")}}));

    // No sensor memory, no calendar date: null, not a made-up text.
    info.sensor.clear();
    info.calibrationDate.clear();
    object = parsed(Mqtt::infoPayload(info));
    QVERIFY(object.contains("sensor") && object.value("sensor").isNull());
    QVERIFY(object.contains("calibrationDate") && object.value("calibrationDate").isNull());
}

void TestMqttPayload::homeAssistantUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("degree Celsius") << QString::fromUtf8("℃") << QString::fromUtf8("°C");
    QTest::newRow("degree Fahrenheit") << QString::fromUtf8("℉") << QString::fromUtf8("°F");
    QTest::newRow("per cubic metre") << "g/m3" << QString::fromUtf8("g/m³");
    QTest::newRow("per cubic foot") << "gr/ft3" << QString::fromUtf8("gr/ft³");
    QTest::newRow("kilojoule") << "KJ/kg"
                               << "kJ/kg";
    QTest::newRow("as it is") << "mbar"
                              << "mbar";
    QTest::newRow("none") << ""
                          << "";
}

void TestMqttPayload::homeAssistantUnit()
{
    QFETCH(QString, unit);
    QTEST(Mqtt::homeAssistantUnit(unit), "expected");
}

void TestMqttPayload::discovery()
{
    Mqtt::DeviceInfo info;
    info.serial = "A/B c";
    info.model = "HTX-40";
    info.quantities = {{"Temp (T)", QString::fromUtf8("℉"), Mqtt::noValue, "temperature"},
                       {"OUT2", "", Mqtt::noValue, "out2"}};
    const auto messages =
        Mqtt::discoveryMessages("ha", "plant", info, {"temperature", "relative_humidity", "out1", "out2"});
    QStringList topics;
    for (const Mqtt::RetainedMessage &m : messages)
        topics << QString::fromUtf8(m.topic) + (m.payload.isEmpty() ? " (empty)" : "");
    // The serial number's characters that Home Assistant does not take in an id become _.
    QCOMPARE(topics, (QStringList{"ha/sensor/ruvi_A_B_c/temperature/config", "ha/sensor/ruvi_A_B_c/out2/config",
                                  "ha/sensor/ruvi_A_B_c/relative_humidity/config (empty)",
                                  "ha/sensor/ruvi_A_B_c/out1/config (empty)"}));
    const QJsonObject temperature = parsed(messages.at(0).payload);
    QCOMPARE(temperature.value("state_topic").toString(), QString("plant/A_B c/reading"));
    QCOMPARE(temperature.value("availability_topic").toString(), QString("plant/A_B c/status"));
    QCOMPARE(temperature.value("payload_available").toString(), QString("online"));
    QCOMPARE(temperature.value("payload_not_available").toString(), QString("offline"));
    QCOMPARE(temperature.value("unique_id").toString(), QString("ruvi_A_B_c_temperature"));
    QCOMPARE(temperature.value("unit_of_measurement").toString(), QString::fromUtf8("°F"));
    QCOMPARE(temperature.value("device_class").toString(), QString("temperature"));
    QCOMPARE(temperature.value("device").toObject().value("name").toString(), QString("HTX-40 A/B c"));
    // An output that carries no known quantity: no unit, no class.
    const QJsonObject out2 = parsed(messages.at(1).payload);
    QVERIFY(!out2.contains("unit_of_measurement") && !out2.contains("device_class"));
    QCOMPARE(out2.value("value_template").toString(), QString("{{ value_json['values']['out2'] }}"));
}

QTEST_GUILESS_MAIN(TestMqttPayload)
#include "tst_mqttpayload.moc"
