#include "numberedreading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace NumberedReading {

Mqtt::Reading make(const QString &serial, int n)
{
    Mqtt::Reading reading;
    reading.time = QDateTime::currentDateTime();
    reading.id = 7;
    reading.serial = serial;
    reading.quantities = {{"Temp (T)", QString::fromUtf8("℃"), 20 + n / 100.0, "temperature"},
                          {"n", "", double(n), "n"}};
    reading.out1 = n;
    return reading;
}

Mqtt::DeviceInfo info(const QString &serial)
{
    Mqtt::DeviceInfo info;
    info.serial = serial;
    info.model = "HTX-40";
    info.firmware = "V2.14";
    info.productType = 3;
    info.mode = 2;
    info.units = "metric";
    info.id = 7;
    info.baudRate = 9600;
    info.frame = "N81";
    for (const Mqtt::Quantity &q : make(serial, 0).quantities)
        info.quantities.append({q.name, q.unit, Mqtt::noValue, q.key});
    info.quantities.append({"OUT1 Temp (T)", QString::fromUtf8("℃"), Mqtt::noValue, Mqtt::outputKeys[0]});
    info.quantities.append({"OUT2", "", Mqtt::noValue, Mqtt::outputKeys[1]});
    return info;
}

int numberOf(const QByteArray &payload)
{
    const QJsonArray quantities = QJsonDocument::fromJson(payload).object().value("quantities").toArray();
    for (const QJsonValue &quantity : quantities)
        if (quantity.toObject().value("name").toString() == "n")
            return quantity.toObject().value("value").toInt(-1);
    return -1;
}

} // namespace NumberedReading
