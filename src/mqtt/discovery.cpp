#include "discovery.h"

#include "payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace Mqtt {

namespace {

// Home Assistant takes only these characters in a topic's node and object ids and keeps unique
// ids stable only when they do not change.
QString idText(const QString &text)
{
    QString id = text;
    for (QChar &c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_' && c != '-')
            c = '_';
    return id;
}

// The device class Home Assistant gives a sensor in this unit; none where it has no class for
// the quantity (mixing ratio, enthalpy, parts per million of water).
QString deviceClass(const QString &haUnit)
{
    static const std::map<QString, QString> classes{{QString::fromUtf8("°C"), "temperature"},
                                                    {QString::fromUtf8("°F"), "temperature"},
                                                    {"%", "humidity"},
                                                    {"mbar", "pressure"},
                                                    {"psi", "pressure"}};
    const auto at = classes.find(haUnit);
    return at == classes.end() ? QString() : at->second;
}

QJsonObject sensorConfig(const QString &prefix, const DeviceInfo &info, const Quantity &quantity)
{
    const QString device = "ruvi_" + idText(topicLevel(info.serial));
    QJsonObject config{
        {"unique_id", device + '_' + quantity.key},
        {"name", quantity.name},
        {"state_topic", readingTopic(prefix, info.serial)},
        // Subscripts, not attributes: "values" is also the name of a method of a mapping.
        {"value_template", QString("{{ value_json['values']['%1'] }}").arg(quantity.key)},
        {"state_class", "measurement"},
        {"availability_topic", statusTopic(prefix, info.serial)},
        {"payload_available", online},
        {"payload_not_available", offline},
        {"device", QJsonObject{{"identifiers", QJsonArray{device}},
                               {"name", QString("%1 %2").arg(info.model, info.serial).trimmed()},
                               {"model", info.model},
                               {"manufacturer", "Quillmarsh Instruments"},
                               {"sw_version", info.firmware},
                               {"serial_number", info.serial}}}};
    const QString unit = homeAssistantUnit(quantity.unit);
    if (!unit.isEmpty())
        config.insert("unit_of_measurement", unit);
    const QString kind = deviceClass(unit);
    if (!kind.isEmpty())
        config.insert("device_class", kind);
    return config;
}

QByteArray configTopic(const QString &discoveryPrefix, const QString &serial, const QString &key)
{
    return QString("%1/sensor/ruvi_%2/%3/config")
        .arg(discoveryPrefix, idText(topicLevel(serial)), idText(key))
        .toUtf8();
}

} // namespace

QString homeAssistantUnit(const QString &unit)
{
    static const std::map<QString, QString> units{{QString::fromUtf8("℃"), QString::fromUtf8("°C")},
                                                  {QString::fromUtf8("℉"), QString::fromUtf8("°F")},
                                                  {"g/m3", QString::fromUtf8("g/m³")},
                                                  {"gr/ft3", QString::fromUtf8("gr/ft³")},
                                                  {"KJ/kg", "kJ/kg"}};
    const auto at = units.find(unit);
    return at == units.end() ? unit : at->second;
}

QVector<RetainedMessage> discoveryMessages(const QString &discoveryPrefix, const QString &prefix,
                                           const DeviceInfo &info, const QStringList &knownKeys)
{
    QVector<RetainedMessage> messages;
    QStringList carried;
    for (const Quantity &q : info.quantities) {
        carried << q.key;
        messages.append({configTopic(discoveryPrefix, info.serial, q.key),
                         QJsonDocument(sensorConfig(prefix, info, q)).toJson(QJsonDocument::Compact)});
    }
    for (const QString &key : knownKeys)
        if (!carried.contains(key))
            messages.append({configTopic(discoveryPrefix, info.serial, key), QByteArray()});
    return messages;
}

} // namespace Mqtt
