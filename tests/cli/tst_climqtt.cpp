// ruvi-cli log to a real mosquitto broker started by the test: readings, the retained info and
// status, "offline" after a clean end and after a kill, and a broker that is away for a while
// mid-log: every reading of that time arrives, in order.
#include "broker.h"
#include "clirig.h"
#include "payload.h"
#include "subscriber.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>
#include <map>

using namespace CliRig;

namespace {

constexpr int waitMs = 60000;
// How long the broker is away mid-log.
constexpr int outageMs = 5000;

const QVector<DeviceConfig> &lineDevices()
{
    static const QVector<DeviceConfig> devices{device("id=1,serial=M-1"),
                                               device("id=5,baud=19200,frame=E81,type=9,serial=M-5")};
    return devices;
}

QStringList logArguments(const Line &line, const Broker &broker, const QTemporaryDir &dir,
                         const QVector<DeviceConfig> &devices = lineDevices())
{
    QStringList arguments{"log",
                          "--port",
                          line.port(),
                          "--interval",
                          "0.2",
                          "--csv",
                          dir.filePath("csv"),
                          "--mqtt",
                          QString("127.0.0.1:%1").arg(broker.port()),
                          "--queue",
                          dir.filePath("queue")};
    for (const DeviceConfig &d : devices)
        arguments << "--device" << QString("id=%1,baud=%2,frame=%3").arg(d.id).arg(d.baud).arg(frameNames.at(d.frame));
    return arguments;
}

qint64 msOf(const QString &isoTime)
{
    return QDateTime::fromString(isoTime, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// The times of the device's readings in the order they first came (QoS 1 may bring one twice).
QVector<qint64> arrivals(const Subscriber &subscriber, const QString &serial)
{
    QVector<qint64> times;
    for (const Subscriber::Message &m : subscriber.messages(Mqtt::readingTopic("ruvi", serial))) {
        const qint64 ms = msOf(QJsonDocument::fromJson(m.payload).object().value("time").toString());
        if (!times.contains(ms))
            times << ms;
    }
    return times;
}

// The times of the rows of the device's record file.
QVector<qint64> recorded(const QTemporaryDir &dir, const QString &serial)
{
    const QStringList files = QDir(dir.filePath("csv")).entryList({"ruvi-" + serial + "-*.csv"}, QDir::Files);
    QVector<qint64> times;
    if (files.size() != 1)
        return times;
    for (const QString &row : fileLines(QDir(dir.filePath("csv")).filePath(files.first())).mid(3))
        times << msOf(row.section(',', 0, 0));
    return times;
}

QStringList statuses(const Subscriber &subscriber, const QString &serial)
{
    QStringList list;
    for (const Subscriber::Message &m : subscriber.messages(Mqtt::statusTopic("ruvi", serial)))
        list << QString::fromUtf8(m.payload);
    return list;
}

} // namespace

class TestCliMqtt : public QObject
{
    Q_OBJECT

private slots:
    void readingsInfoAndStatus();
    void offlineWhenKilled();
    void brokerAwayMidLog();
    void homeAssistantDiscovery();
};

void TestCliMqtt::readingsInfoAndStatus()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, waitMs));
    Line line(lineDevices());
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start(logArguments(line, broker, dir)));
    QTRY_VERIFY_WITH_TIMEOUT(arrivals(subscriber, "M-1").size() >= 5 && arrivals(subscriber, "M-5").size() >= 5,
                             waitMs);

    const QJsonObject reading =
        QJsonDocument::fromJson(subscriber.messages(Mqtt::readingTopic("ruvi", "M-5")).first().payload).object();
    QCOMPARE(reading.value("id").toInt(), 5);
    QStringList names;
    for (const QJsonValue &q : reading.value("quantities").toArray())
        names << q["name"].toString() + " " + q["unit"].toString();
    QCOMPARE(names, (QStringList{"Temp (T) ℃", "RelHum (RH) %", "DPTemp (Td) ℃", "FP/DPTemp (Tf/Td) ℃", "PPMv ppm",
                                 "PPMw ppm"}));
    QVERIFY(reading.value("out1").isDouble());
    // The same values by their stable keys.
    const QJsonObject values = reading.value("values").toObject();
    QCOMPARE(values.keys(), (QStringList{"dew_point", "frost_point", "out1", "out2", "ppmv", "ppmw",
                                         "relative_humidity", "temperature"}));
    QCOMPARE(values.value("temperature"), reading.value("quantities").toArray().at(0)["value"]);

    // A subscriber that comes later gets the info and status as retained messages.
    Subscriber late;
    QString error;
    QVERIFY2(late.start(broker.port(), "ruvi/#", &error), qPrintable(error));
    for (const QString serial : {"M-1", "M-5"}) {
        for (const QString &topic : {Mqtt::infoTopic("ruvi", serial), Mqtt::statusTopic("ruvi", serial)}) {
            QTRY_VERIFY_WITH_TIMEOUT(!late.messages(topic).isEmpty(), waitMs);
            QVERIFY2(late.messages(topic).first().retained, qPrintable(topic));
        }
        QCOMPARE(late.last(Mqtt::statusTopic("ruvi", serial)), QByteArray("online"));
    }
    const QJsonObject info = QJsonDocument::fromJson(late.last(Mqtt::infoTopic("ruvi", "M-5"))).object();
    QCOMPARE(info.value("serial").toString(), QString("M-5"));
    QCOMPARE(info.value("productType").toInt(), 9);
    QCOMPARE(info.value("mode").toInt(), 3);
    QCOMPARE(info.value("units").toString(), QString("metric"));
    QCOMPARE(info.value("model").toString(), QString("RUVI-DP-C"));
    QCOMPARE(info.value("id").toInt(), 5);
    QCOMPARE(info.value("baud").toInt(), 19200);
    QCOMPARE(info.value("frame").toString(), QString("E81"));
    const QJsonObject carried = info.value("quantities").toObject();
    QCOMPARE(carried.keys(), values.keys());
    QCOMPARE(carried.value("ppmv").toObject(), (QJsonObject{{"name", "PPMv"}, {"unit", "ppm"}}));
    QVERIFY(carried.value("out1").toObject().value("name").toString().startsWith("OUT1 "));
    QCOMPARE(statuses(subscriber, "M-1"), QStringList{"online"});

    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);
    for (const QString serial : {"M-1", "M-5"}) {
        QTRY_COMPARE_WITH_TIMEOUT(statuses(subscriber, serial), (QStringList{"online", "offline"}), waitMs);
        // Each reading in the file went to the broker, in order, up to the last one that did.
        const QVector<qint64> sent = arrivals(subscriber, serial);
        const QVector<qint64> rows = recorded(dir, serial);
        QVERIFY(!sent.isEmpty() && rows.size() >= sent.size());
        QCOMPARE(sent, rows.mid(0, sent.size()));
    }
}

void TestCliMqtt::offlineWhenKilled()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, waitMs));
    Line line(lineDevices());
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start(logArguments(line, broker, dir)));
    QTRY_VERIFY_WITH_TIMEOUT(!arrivals(subscriber, "M-1").isEmpty() && !arrivals(subscriber, "M-5").isEmpty(), waitMs);
    QVERIFY(log.stop(SIGKILL));
    // The connections' last will.
    for (const QString serial : {"M-1", "M-5"})
        QTRY_COMPARE_WITH_TIMEOUT(statuses(subscriber, serial), (QStringList{"online", "offline"}), waitMs);
}

void TestCliMqtt::brokerAwayMidLog()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, waitMs));
    Line line(lineDevices());
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start(logArguments(line, broker, dir)));
    QTRY_VERIFY_WITH_TIMEOUT(arrivals(subscriber, "M-1").size() >= 3 && arrivals(subscriber, "M-5").size() >= 3,
                             waitMs);

    broker.stop();
    const qint64 awayFrom = QDateTime::currentMSecsSinceEpoch();
    // The outage itself: the log goes on meanwhile.
    QTest::qWait(outageMs);
    const qint64 awayUntil = QDateTime::currentMSecsSinceEpoch();
    QString error;
    QVERIFY2(broker.start(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!arrivals(subscriber, "M-1").isEmpty() && arrivals(subscriber, "M-1").last() > awayUntil &&
                                 !arrivals(subscriber, "M-5").isEmpty() &&
                                 arrivals(subscriber, "M-5").last() > awayUntil,
                             waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);

    for (const QString serial : {"M-1", "M-5"}) {
        const QVector<qint64> sent = arrivals(subscriber, serial);
        const QVector<qint64> rows = recorded(dir, serial);
        const int during =
            int(std::count_if(rows.begin(), rows.end(), [&](qint64 t) { return t > awayFrom && t < awayUntil; }));
        QVERIFY2(during >= 10, qPrintable(QString("%1 readings while the broker was away").arg(during)));
        QCOMPARE(sent, rows.mid(0, sent.size()));
        QVERIFY(sent.last() > awayUntil);
    }
}

// The keys of the device's discovery configurations, by what each topic holds now.
std::map<QString, QJsonObject> configurations(const Subscriber &subscriber, const QString &serial)
{
    std::map<QString, QJsonObject> byKey;
    const QString start = "homeassistant/sensor/ruvi_" + serial + '/';
    for (const Subscriber::Message &m : subscriber.messages()) {
        if (!m.topic.startsWith(start) || !m.topic.endsWith("/config"))
            continue;
        const QString key = m.topic.mid(start.size()).section('/', 0, 0);
        if (m.payload.isEmpty()) {
            byKey.erase(key);
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(m.payload, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning("%s: not JSON: %s", qPrintable(m.topic), m.payload.constData());
        byKey[key] = document.object();
    }
    return byKey;
}

QStringList keysOf(const std::map<QString, QJsonObject> &configs)
{
    QStringList keys;
    for (const auto &[key, config] : configs)
        keys << key;
    return keys;
}

void TestCliMqtt::homeAssistantDiscovery()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, waitMs));
    const QStringList allNine{"absolute_humidity", "dew_point", "enthalpy", "frost_point", "mixing_ratio", "out1",
                              "out2", "relative_humidity", "temperature", "vapour_pressure", "wet_bulb"};
    {
        Line line({device("id=1,serial=M-1,mode=2")});
        QVERIFY(line.start());
        QTemporaryDir dir;
        Running log;
        QVERIFY(log.start(logArguments(line, broker, dir, {device("id=1")}) << "--ha-discovery"));
        QTRY_VERIFY_WITH_TIMEOUT(arrivals(subscriber, "M-1").size() >= 2, waitMs);
        QVERIFY(log.stop(SIGTERM));
    }
    // A subscriber that comes later finds them retained.
    Subscriber late;
    QString error;
    QVERIFY2(late.start(broker.port(), "homeassistant/#", &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(keysOf(configurations(late, "M-1")), allNine, waitMs);
    for (const Subscriber::Message &m : late.messages())
        QVERIFY2(m.retained, qPrintable(m.topic));

    const QJsonObject reading =
        QJsonDocument::fromJson(subscriber.messages(Mqtt::readingTopic("ruvi", "M-1")).last().payload).object();
    const QRegularExpression templateKey(R"(^\{\{ value_json\['values'\]\['(\w+)'\] \}\}$)");
    for (const auto &[key, config] : configurations(late, "M-1")) {
        QCOMPARE(config.value("state_topic").toString(), Mqtt::readingTopic("ruvi", "M-1"));
        const QRegularExpressionMatch match = templateKey.match(config.value("value_template").toString());
        QVERIFY2(match.hasMatch(), qPrintable(config.value("value_template").toString()));
        QCOMPARE(match.captured(1), key);
        QVERIFY2(reading.value("values").toObject().contains(key), qPrintable(key));
        QCOMPARE(config.value("unique_id").toString(), "ruvi_M-1_" + key);
        QCOMPARE(config.value("availability_topic").toString(), Mqtt::statusTopic("ruvi", "M-1"));
        QCOMPARE(config.value("state_class").toString(), QString("measurement"));
        const QJsonObject device = config.value("device").toObject();
        QCOMPARE(device.value("identifiers").toArray(), QJsonArray{"ruvi_M-1"});
        QCOMPARE(device.value("serial_number").toString(), QString("M-1"));
        QVERIFY(!device.value("model").toString().isEmpty() && !device.value("sw_version").toString().isEmpty());
    }
    const QJsonObject temperature = configurations(late, "M-1").at("temperature");
    QCOMPARE(temperature.value("device_class").toString(), QString("temperature"));
    QCOMPARE(temperature.value("unit_of_measurement").toString(), QString::fromUtf8("°C"));
    QCOMPARE(configurations(late, "M-1").at("relative_humidity").value("device_class").toString(), QString("humidity"));
    QCOMPARE(configurations(late, "M-1").at("vapour_pressure").value("unit_of_measurement").toString(), QString("mbar"));
    QVERIFY(!configurations(late, "M-1").at("enthalpy").contains("device_class"));

    // The same serial number as a product of three quantities: the other sensors go.
    Line line({device("id=1,serial=M-1,type=1,mode=1,relay=0")});
    QVERIFY(line.start());
    QTemporaryDir dir;
    Running log;
    QVERIFY(log.start(logArguments(line, broker, dir, {device("id=1")}) << "--ha-discovery"));
    QTRY_COMPARE_WITH_TIMEOUT(keysOf(configurations(late, "M-1")),
                              (QStringList{"dew_point", "out1", "out2", "relative_humidity", "temperature"}), waitMs);
    QVERIFY(log.stop(SIGTERM));
    Subscriber after;
    QVERIFY2(after.start(broker.port(), "homeassistant/#", &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(keysOf(configurations(after, "M-1")),
                              (QStringList{"dew_point", "out1", "out2", "relative_humidity", "temperature"}), waitMs);
}

QTEST_GUILESS_MAIN(TestCliMqtt)
#include "tst_climqtt.moc"
