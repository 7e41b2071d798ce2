#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <limits>

namespace Mqtt {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
// The keys of the two analog outputs beside those of the measured quantities.
constexpr const char *outputKeys[] = {"out1", "out2"};

// One measured quantity of a reading: its name and unit as the device's product shows them, and
// its key for machines ("temperature", "out1"), the same in every language and unit system.
struct Quantity
{
    QString name;
    QString unit;
    double value = noValue; // not finite: no value, sent as null
    QString key;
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
    int id = 0;    // the device ID and line it answers at
    int baudRate = 0;
    QString frame;           // "N81"
    QString sensor;          // the sensor's type; empty when it has no memory of its own
    QString calibrationDate; // "2024-03-15"; empty when the device holds no calendar date
    // What each reading carries, measured quantities then OUT1 and OUT2: keys, names and units
    // (their values unused).
    QVector<Quantity> quantities;
};

} // namespace Mqtt

Q_DECLARE_METATYPE(Mqtt::Reading)
Q_DECLARE_METATYPE(Mqtt::DeviceInfo)
