#pragma once

#include "device/requests.h"
#include "line/connectinfo.h"
#include "line/modbusline.h"
#include "line/rfc2217bytes.h"
#include "line/serialbytes.h"
#include "line/tcpbytes.h"

#include <QSerialPort>

// A port of its own with the line that runs on it (a serial port, or the TCP connection to a
// serial device server or gateway that info's port name names: tcp://, rfc2217://,
// modbus-tcp://; LineName), for a caller that talks to devices on its own thread: the line's
// scheduler (LineScheduler), through which the program's users of a line go, and tools and tests
// with a port at hand. The line's options and tap are set through line() and stay across open,
// close and setLine.
class SerialLine
{
public:
    SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // Opens the port info names at its baud rate and data frame; false when an index lies
    // outside the tables or the port cannot be opened (openFailure() says why).
    bool open(const ConnectInfo &info);
    // Why the last open failed, in words.
    QString openFailure() const;
    // A line over the network, and whether its connection stands; reopen() connects again with
    // the settings in force, as after an unplug.
    bool isNetwork() const { return bytes.link != &serialBytes; }
    bool isOpen() const { return bytes.isOpen(); }
    bool reopen() { return open(inForce); }
    void close();
    // Puts info's baud rate and data frame on the port (an open port takes them at once) and
    // keeps its name; false when an index lies outside the tables. For a line shared by devices
    // at different settings. An RFC 2217 server's port is set and confirmed before this returns;
    // over tcp:// and modbus-tcp:// the settings only time the line.
    bool setLine(const ConnectInfo &info);
    // The port, for the reason an open failed and for its settings.
    const QSerialPort &port() const { return serialPort; }
    QSerialPort &port() { return serialPort; }

    // The framing and timing over the port, with its options and tap.
    ModbusLine &line() { return modbusLine; }

    // The requests to device id over this line; valid while the line lives.
    Requests requests(int id, const RequestTimings &timings) { return Requests(modbusLine, id, timings); }

private:
    // The backend in use, for the line that is bound once.
    class Current : public ByteLink
    {
    public:
        explicit Current(ByteLink *link) : link(link) {}
        ByteLink *link;
        bool isOpen() const override { return link->isOpen(); }
        void write(const QByteArray &bytes) override { link->write(bytes); }
        bool waitForWritten(int ms) override { return link->waitForWritten(ms); }
        bool waitForReadyRead(int ms) override { return link->waitForReadyRead(ms); }
        qint64 bytesAvailable() const override { return link->bytesAvailable(); }
        QByteArray readAll() override { return link->readAll(); }
        void discardInput() override { link->discardInput(); }
        QString name() const override { return link->name(); }
        int baudRate() const override { return link->baudRate(); }
        QSerialPort::Parity parity() const override { return link->parity(); }
        QSerialPort::StopBits stopBits() const override { return link->stopBits(); }
    };

    QSerialPort serialPort;
    SerialBytes serialBytes{serialPort};
    TcpBytes tcpBytes;
    Rfc2217Bytes rfc2217Bytes;
    Current bytes{&serialBytes};
    QString networkFailure;
    ConnectInfo inForce;
    ModbusLine modbusLine{bytes};
};
