#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSerialPort>
#include <QString>

// The bytes below a line: what carries a request out and a reply in, with no framing and no
// timing of its own (those are the line's, line.h). A serial port is one backend (SerialBytes);
// a link to a serial device server over the network is another. Used on one thread at a time,
// the one that owns the transport.
class ByteLink
{
public:
    // The most a link keeps in memory of bytes come in and not yet read. Past it, a line that
    // floods between transactions waits in the driver's or the kernel's buffer (over TCP the
    // sender is held back) and costs no reads until the line drains it as noise.
    static constexpr qint64 readBufferBytes = 4096;

    virtual ~ByteLink() = default;

    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Waits up to ms for what was written to leave; false when it did not in time.
    virtual bool waitForWritten(int ms) = 0;
    // Waits up to ms for bytes to come in; false when none came. A full read buffer
    // (readBufferBytes) returns at once: nothing more comes in until it is read.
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

protected:
    // waitForReadyRead on a device whose read buffer is bounded to readBufferBytes: Qt's own
    // wait would find no room to read into and return false at once, or (a socket's) spin until ms.
    static bool waitForRead(QIODevice &device, int ms)
    {
        return device.bytesAvailable() >= readBufferBytes || device.waitForReadyRead(ms);
    }
};
