#pragma once

#include "device/requests.h"
#include "line/connectinfo.h"
#include "line/modbusline.h"
#include "line/serialbytes.h"

#include <QSerialPort>

// A serial port of its own with the line that runs on it, for a caller that talks to devices on
// its own thread: the connection sequence, and tools and tests with a port at hand. The polling
// and scan workers keep the port their owner moved to their thread instead. The line's options
// and tap are set through line() and stay across open, close and setLine.
class SerialLine
{
public:
    SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // Opens the port info names at its baud rate and data frame; false when an index lies
    // outside the tables or the port cannot be opened.
    bool open(const ConnectInfo &info);
    void close();
    // Puts info's baud rate and data frame on the port (an open port takes them at once) and
    // keeps its name; false when an index lies outside the tables. For a line shared by devices
    // at different settings.
    bool setLine(const ConnectInfo &info);
    // The port, for the reason an open failed and for its settings.
    const QSerialPort &port() const { return serialPort; }
    QSerialPort &port() { return serialPort; }

    // The framing and timing over the port, with its options and tap.
    ModbusLine &line() { return modbusLine; }

    // The requests to device id over this line; valid while the line lives.
    Requests requests(int id, const RequestTimings &timings) { return Requests(modbusLine, id, timings); }

private:
    QSerialPort serialPort;
    SerialBytes bytes{serialPort};
    ModbusLine modbusLine{bytes};
};
