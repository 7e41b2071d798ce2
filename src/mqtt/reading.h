#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <limits>

namespace Mqtt {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// One measured quantity of a reading: its name and unit as the device's product shows them.
struct Quantity
{
    QString name;
    QString unit;
    double value = noValue; // not finite: no value, sent as null
};

// One poll of one transmitter, as the logger took it.
struct Reading
{
    QDateTime time; // sent with its offset from UTC
    int id = 0;     // the device ID it answered at
    QString serial; // the device's serial number; names its topics
    QVector<Quantity> quantities;
    double out1 = noValue;
    double out2 = noValue;
};

// What a transmitter says about itself, published retained so a subscriber that comes later
// knows what the readings are.
struct DeviceInfo
{
    QString serial;
    QString model;
    QString firmware;
    int productType = 0;
    int mode = 0;
    QString units; // the unit system the device is set to, e.g. "metric"
};

} // namespace Mqtt

Q_DECLARE_METATYPE(Mqtt::Reading)
Q_DECLARE_METATYPE(Mqtt::DeviceInfo)
