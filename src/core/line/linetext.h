#pragma once

#include "line/connectinfo.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The line settings as a technician types them on a command line (ruvi, ruvi-cli), read into
// the indexes a ConnectInfo holds. Nothing but the listed forms is taken: no sign, no space, no
// other rate. Each returns nothing, with a message that names the option and what it takes, for
// a value it cannot use.
namespace LineText {

// --id N: a device ID (DeviceId).
std::optional<int> parseId(const QString &text, QString *error);
// --baud RATE: one of the line's baud rates (9600 to 115200); the index into Constant::baudRate.
std::optional<int> parseBaudRate(const QString &text, QString *error);
// --frame F: N81, N82, E81, E82, O81, O82 (any case) or its index 0 to 5.
std::optional<int> parseFrame(const QString &text, QString *error);
// --device id=N,baud=RATE,frame=F: id is required, baud defaults to 9600 and frame to N81. The
// result has no port name.
std::optional<ConnectInfo> parseDevice(const QString &text, QString *error);
// Every --device of a command; the same ID twice at the same baud rate is an error, since both
// would answer the same request.
std::optional<QVector<ConnectInfo>> parseDevices(const QStringList &texts, QString *error);
// "N81" ... "O82" for a data-frame index, from the line tables; empty outside them.
QString frameName(int dataFrameIndex);

} // namespace LineText
