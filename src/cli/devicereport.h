#pragma once

#include "line/connectinfo.h"
#include "model/devicemodel.h"
#include "reading.h"

#include <QJsonObject>
#include <QStringList>

// A transmitter as the connection sequence read it, for people and for scripts: identity,
// sensor memory, configuration, display and device info, decoded, with units, floats at their
// full precision. A part the product lacks is left out; a value that was not read is "not read"
// (null in JSON), never a number the device does not hold.
namespace DeviceReport {

// Sections with a heading and indented "name  value" lines.
QStringList lines(const ConnectInfo &line, const DeviceModel &device);
QJsonObject json(const ConnectInfo &line, const DeviceModel &device);

// What the MQTT info topic tells of the device on its line.
Mqtt::DeviceInfo mqttInfo(const ConnectInfo &line, const DeviceModel &device);

} // namespace DeviceReport
