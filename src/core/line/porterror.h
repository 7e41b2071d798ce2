#pragma once

#include <QSerialPort>
#include <QString>

// What went wrong with a serial port, in the user's words, for every part of the program that
// opens one: the connection sequence, the polling worker and the scan.
namespace PortError {

// The reason a port could not be opened: QSerialPort's error text, with what to do where the
// user can do something. accessible: whether this user may read and write the device node; a
// permission error on a node the user may use means that another program holds the port.
QString openFailure(QSerialPort::SerialPortError error, const QString &errorString, bool accessible);
// The same for a port whose open() has just failed.
QString openFailure(const QSerialPort &port);
// "NAME can't open: REASON"
QString cantOpen(const QString &portName, const QString &reason);

// The path of the port's device node: its name when that is a path, else the name under /dev.
QString location(const QString &portName);
QString location(const QSerialPort &port);
// An error after which an open port serves no more: the device went away or the line failed.
bool isFailure(QSerialPort::SerialPortError error);

} // namespace PortError
