#pragma once

#include "reading.h"

#include <QByteArray>
#include <QString>

// Topics and payloads: PREFIX/<serial>/reading, PREFIX/<serial>/info and PREFIX/<serial>/status,
// the first two as compact UTF-8 JSON with C-locale numbers.
namespace Mqtt {

constexpr const char *defaultPrefix = "ruvi";
constexpr const char *online = "online";
constexpr const char *offline = "offline";

// False, with the reason, for a prefix no broker takes or that would make empty topic levels:
// empty, with + or # (wildcards), a NUL, or ending in /.
bool checkPrefix(const QString &prefix, QString *error);

// The serial number as one topic level: / + # and control characters become _, and an empty
// serial number is _.
QString topicLevel(const QString &serial);
QString readingTopic(const QString &prefix, const QString &serial);
QString infoTopic(const QString &prefix, const QString &serial);
QString statusTopic(const QString &prefix, const QString &serial);

// {"id":1,"out1":12.5,"out2":null,"quantities":[{"name":"Temp (T)","unit":"℃","value":23.5},...],
//  "time":"2024-04-20T17:41:29.120+02:00","values":{"temperature":23.5,...,"out1":12.5,"out2":null}};
// a value that is not finite is null, and so is an invalid time. "values" holds every quantity
// by its key, flat, for templates and scripts.
QByteArray readingPayload(const Reading &reading);
// {"baud":9600,"calibrationDate":"2024-03-15","firmware":...,"frame":"N81","id":1,"mode":2,
//  "model":...,"productType":3,"quantities":{"temperature":{"name":"Temp (T)","unit":"℃"},...},
//  "sensor":"RH","serial":...,"units":"metric"}; sensor and calibrationDate are null when the
// device has none.
QByteArray infoPayload(const DeviceInfo &info);

} // namespace Mqtt
