#pragma once

#include <QString>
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
// "N81" ... "O82" for a data-frame index, from the line tables; empty outside them.
QString frameName(int dataFrameIndex);

} // namespace LineText
