#include "payload.h"

#include "files/timetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace Mqtt {

namespace {

QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString topic(const QString &prefix, const QString &serial, const char *leaf)
{
    return prefix + '/' + topicLevel(serial) + '/' + QLatin1String(leaf);
}

} // namespace

bool checkPrefix(const QString &prefix, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (prefix.isEmpty())
        return fail("the topic prefix is empty");
    if (prefix.contains('+') || prefix.contains('#'))
        return fail(QString("the topic prefix \"%1\" holds a wildcard (+ or #)").arg(prefix));
    if (prefix.contains(QChar(0)))
        return fail("the topic prefix holds a NUL character");
    if (prefix.endsWith('/'))
        return fail(QString("the topic prefix \"%1\" ends in /").arg(prefix));
    return true;
}

QString topicLevel(const QString &serial)
{
    if (serial.isEmpty())
        return "_";
    QString level = serial;
    for (QChar &c : level)
        if (c == '/' || c == '+' || c == '#' || c.category() == QChar::Other_Control)
            c = '_';
    return level;
}

QString readingTopic(const QString &prefix, const QString &serial)
{
    return topic(prefix, serial, "reading");
}

QString infoTopic(const QString &prefix, const QString &serial)
{
    return topic(prefix, serial, "info");
}

QString statusTopic(const QString &prefix, const QString &serial)
{
    return topic(prefix, serial, "status");
}

QByteArray readingPayload(const Reading &reading)
{
    QJsonArray quantities;
    for (const Quantity &q : reading.quantities)
        quantities.append(QJsonObject{{"name", q.name}, {"unit", q.unit}, {"value", number(q.value)}});
    const QString time = TimeText::isoText(reading.time);
    const QJsonObject object{{"time", time.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(time)},
                             {"id", reading.id},
                             {"quantities", quantities},
                             {"out1", number(reading.out1)},
                             {"out2", number(reading.out2)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray infoPayload(const DeviceInfo &info)
{
    const QJsonObject object{{"model", info.model},   {"firmware", info.firmware},
                             {"serial", info.serial}, {"productType", info.productType},
                             {"mode", info.mode},     {"units", info.units}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace Mqtt
