#pragma once

#include "device/livereading.h"
#include "model/devicemodel.h"
#include "reading.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// A live reading with the names and units of its quantities, as the device's product and unit
// system give them, each value at its full precision.
namespace ReadingReport {

// What the MQTT reading topic carries, and read --json prints.
Mqtt::Reading mqttReading(int id, const DeviceModel &device, const LiveReading &reading, const QDateTime &time);
// What the device's readings carry, for the MQTT info topic: the measured quantities, then OUT1
// and OUT2 named with the quantity each carries ("OUT1 Temp (T)"), each with its key and unit.
QVector<Mqtt::Quantity> carried(const DeviceModel &device);
// "2024-04-20T17:41:29.120+02:00  Temp (T) 23.5 ℃  RelHum (RH) 45.1 %  OUT1 23.5 ℃  OUT2 45.1 %"
QString line(const DeviceModel &device, const LiveReading &reading, const QDateTime &time);

} // namespace ReadingReport
