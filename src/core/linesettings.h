#pragma once

#include "connectinfo.h"

#include <QSerialPort>

// The port settings a ConnectInfo names: 8 data bits, no flow control, the indexed baud rate,
// and the parity and stop bits of the data frame ("N, 8, 2" means two stop bits).
namespace LineSettings {

QSerialPort::Parity parityOf(int dataFrameIndex);
QSerialPort::StopBits stopBitsOf(int dataFrameIndex);
// False when an index lies outside the tables.
bool isValid(const ConnectInfo &info);
// Sets name, baud rate, parity, stop bits, data bits and flow control; does not open.
void apply(QSerialPort &port, const ConnectInfo &info);

} // namespace LineSettings
