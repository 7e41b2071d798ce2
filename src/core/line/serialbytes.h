#pragma once

#include "line/bytelink.h"

#include <QSerialPort>

// A local serial port as the bytes below a line. The port is the caller's (opened, set and
// closed by it) and must outlive this; both are used on the thread that owns the port. Its read
// buffer is bounded (readBufferBytes).
class SerialBytes : public ByteLink
{
public:
    explicit SerialBytes(QSerialPort &port) : port(port) { port.setReadBufferSize(readBufferBytes); }

    bool isOpen() const override { return port.isOpen(); }
    void write(const QByteArray &bytes) override { port.write(bytes); }
    bool waitForWritten(int ms) override { return port.waitForBytesWritten(ms); }
    bool waitForReadyRead(int ms) override { return waitForRead(port, ms); }
    qint64 bytesAvailable() const override { return port.bytesAvailable(); }
    QByteArray readAll() override { return port.readAll(); }
    void discardInput() override;

    QString name() const override { return port.portName(); }
    int baudRate() const override { return port.baudRate(); }
    QSerialPort::Parity parity() const override { return port.parity(); }
    QSerialPort::StopBits stopBits() const override { return port.stopBits(); }

private:
    QSerialPort &port;
};
