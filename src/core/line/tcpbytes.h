#pragma once

#include "line/bytelink.h"
#include "line/connectinfo.h"
#include "line/linename.h"

#include <QTcpSocket>

// The bytes of a remote serial line over a TCP connection to its server (RTU over TCP: the
// server's raw mode), with TCP keepalive so that a half-open connection ends. The line's settings
// are the server's: those given at open only time the line's silences. Its read buffer is
// bounded (readBufferBytes): a server that floods is held back by TCP. Used on the thread that
// opened it.
class TcpBytes : public ByteLink
{
public:
    TcpBytes() { socket.setReadBufferSize(readBufferBytes); }

    // Connects to name's host and port within timeoutMs; false with why in words (refused,
    // unreachable, name not found, timed out) in error.
    bool open(const LineName &name, const ConnectInfo &info, int timeoutMs, QString *error);
    void close();
    // Why the connection to name failed, in words: "host 10.0.0.5 port 4001: connection refused."
    QString failure(const LineName &name, QAbstractSocket::SocketError error) const;
    // Keeps the connection; the baud rate and frame time the silences from now on.
    void setLine(const ConnectInfo &info) { settings = info; }

    bool isOpen() const override { return socket.state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray &bytes) override { socket.write(bytes); }
    bool waitForWritten(int ms) override;
    bool waitForReadyRead(int ms) override { return waitForRead(socket, ms); }
    qint64 bytesAvailable() const override { return socket.bytesAvailable(); }
    QByteArray readAll() override { return socket.readAll(); }
    void discardInput() override { socket.readAll(); }

    QString name() const override { return lineName; }
    int baudRate() const override;
    QSerialPort::Parity parity() const override;
    QSerialPort::StopBits stopBits() const override;

private:
    QTcpSocket socket;
    QString lineName;
    ConnectInfo settings;
};
