#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

// The bytes below a line: what carries a request out and a reply in, with no framing and no
// timing of its own (those are the line's, line.h). A serial port is one backend (SerialBytes);
// a link to a serial device server over the network is another. Used on one thread at a time,
// the one that owns the transport.
class ByteLink
{
public:
    virtual ~ByteLink() = default;

    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Waits up to ms for what was written to leave; false when it did not in time.
    virtual bool waitForWritten(int ms) = 0;
    // Waits up to ms for bytes to come in; false when none came.
    virtual bool waitForReadyRead(int ms) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Drops whatever has come in and not been read.
    virtual void discardInput() = 0;

    // The name and the serial settings of the line the bytes travel on: what the line tap shows,
    // and the baud rate the line times its silence by. A link to a remote serial line gives that
    // line's.
    virtual QString name() const = 0;
    virtual int baudRate() const = 0;
    virtual QSerialPort::Parity parity() const = 0;
    virtual QSerialPort::StopBits stopBits() const = 0;
};
