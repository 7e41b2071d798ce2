#pragma once

#include "line/connectinfo.h"

#include <QSerialPort>
#include <QString>
#include <optional>

// The port settings a ConnectInfo names: 8 data bits, no flow control, the indexed baud rate,
// and the parity and stop bits of the data frame ("N, 8, 2" means two stop bits).
namespace LineSettings {

QSerialPort::Parity parityOf(int dataFrameIndex);
QSerialPort::StopBits stopBitsOf(int dataFrameIndex);
// "N81" ... "O82" for a data-frame index (parity, data bits, stop bits); empty outside the table.
QString frameName(int dataFrameIndex);
// The index of a frame named so (any case) or given as its index "0" to "5".
std::optional<int> frameIndex(const QString &text);
// False when an index lies outside the tables.
bool isValid(const ConnectInfo &info);
// Sets name, baud rate, parity, stop bits, data bits and flow control; does not open.
void apply(QSerialPort &port, const ConnectInfo &info);
// Opens the port for reading and writing at the settings applied, whatever terminal settings the
// last program left on it (one killed while it held the port restored none).
bool open(QSerialPort &port);

} // namespace LineSettings
