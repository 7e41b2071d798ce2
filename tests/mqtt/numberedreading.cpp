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
    reading.quantities = {{"Temp (T)", QString::fromUtf8("℃"), 20 + n / 100.0}, {"n", "", double(n)}};
    reading.out1 = n;
    return reading;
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
