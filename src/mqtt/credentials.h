#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Where the broker password comes from. Never from the command line, where other users see it;
// no message here or elsewhere holds its value.
namespace Mqtt {

constexpr const char *passwordVariable = "RUVI_MQTT_PASSWORD";

// The file's first line without its line end. Nothing, with the reason, when the file cannot be
// read or that line is empty.
std::optional<QByteArray> passwordFromFile(const QString &path, QString *error);
// RUVI_MQTT_PASSWORD; nothing when it is not set (not an error), or set but empty (an error).
std::optional<QByteArray> passwordFromEnvironment(QString *error);

} // namespace Mqtt
