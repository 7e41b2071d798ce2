#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The line settings as a technician types them on a command line, read into the indexes a
// ConnectInfo holds. Nothing but the listed forms is taken: no sign, no space, no other rate.
namespace LineOptions {

// The data frames' short names, in data-frame index order: parity, data bits, stop bits.
extern const QStringList frameNames;

// A device ID from 1 to 247, in decimal.
std::optional<int> deviceId(const QString &text);
// A baud rate of Constant::baudRate ("9600" ... "115200") to its index.
std::optional<int> baudRateIndex(const QString &text);
// A data frame named N81, N82, E81, E82, O81 or O82 (either case), or its index 0 to 5.
std::optional<int> dataFrameIndex(const QString &text);

} // namespace LineOptions
