#pragma once

#include "reading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Home Assistant's MQTT discovery: one retained sensor configuration per quantity of a device,
// at DISCOVERY/sensor/ruvi_<serial>/<key>/config, so that each transmitter shows as one device
// with a sensor per quantity, fed by its reading topic and available while its status is
// "online". A key the device does not carry gets an empty retained configuration, which removes
// a sensor left from an earlier product or mode.
namespace Mqtt {

constexpr const char *defaultDiscoveryPrefix = "homeassistant";

struct RetainedMessage
{
    QByteArray topic;
    QByteArray payload; // empty: removes what the topic held
};

// The configurations of the keys the device carries, then the empty ones of the other
// knownKeys. prefix: the prefix of the device's own topics.
QVector<RetainedMessage> discoveryMessages(const QString &discoveryPrefix, const QString &prefix,
                                           const DeviceInfo &info, const QStringList &knownKeys);
// Home Assistant's spelling of a unit ("°C" for "℃", "g/m³" for "g/m3"); others as they are.
QString homeAssistantUnit(const QString &unit);

} // namespace Mqtt
