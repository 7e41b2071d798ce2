#pragma once

#include "line/bytelink.h"
#include "line/connectinfo.h"
#include "line/linename.h"
#include "line/tcpbytes.h"

#include <array>

// The bytes of a remote serial line over telnet with the COM port option (RFC 2217): the TCP
// connection of TcpBytes, the data escaped both ways (the byte 0xFF doubled), and the remote
// port set to the line's baud rate, data bits, parity and stop bits at open and at each setLine.
// A server that refuses the option keeps its own settings: that is said once as a diagnostic
// line, and the link then carries the bytes as RTU over TCP does (still escaped, the server
// speaks telnet); a server that answers no telnet at all gets them as they are. Used on the
// thread that opened it.
class Rfc2217Bytes : public ByteLink
{
public:
    // A server answers its options within a round trip; one silent for this long speaks no telnet.
    static constexpr int negotiateMs = 1000;

    // Connects within timeoutMs, then negotiates; false with why in words in error.
    bool open(const LineName &name, const ConnectInfo &info, int timeoutMs, QString *error);
    void close() { tcp.close(); }
    // Sets the remote port to info's baud rate and data frame, and waits for the server to
    // confirm them, so that the next request goes out at those.
    void setLine(const ConnectInfo &info);

    bool isOpen() const override { return tcp.isOpen(); }
    void write(const QByteArray &bytes) override;
    bool waitForWritten(int ms) override { return tcp.waitForWritten(ms); }
    bool waitForReadyRead(int ms) override;
    qint64 bytesAvailable() const override { return data.size(); }
    QByteArray readAll() override;
    void discardInput() override;

    QString name() const override { return tcp.name(); }
    int baudRate() const override { return tcp.baudRate(); }
    QSerialPort::Parity parity() const override { return tcp.parity(); }
    QSerialPort::StopBits stopBits() const override { return tcp.stopBits(); }

private:
    enum class Option { Unknown, Accepted, Refused };

    // Takes in what the connection holds: data to data, commands answered or noted.
    void takeIn();
    // in, pending's start of a command first: data to data, commands answered or noted, the
    // start of one cut off by in's end to pending.
    void unescape(const QByteArray &in);
    void negotiate(quint8 command, quint8 option);
    void subnegotiation(const QByteArray &content);
    void command(quint8 verb, quint8 option);
    // Takes in until done() holds or ms have passed; whether it held.
    template <typename Done> bool awaitUntil(Done done, int ms);

    TcpBytes tcp;
    QByteArray data;    // received data, unescaped, not yet read
    QByteArray pending; // the start of a command cut off by the end of what came
    Option comPort = Option::Unknown;
    bool telnet = true;       // false once the server answered no telnet: the bytes go as they are
    bool heardTelnet = false; // a command came from the server since the connection
    int confirmed = 0;        // the settings the server confirmed since the last setLine, one bit each
    std::array<bool, 256> willSent{};
    std::array<bool, 256> doSent{};
    bool refusalSaid = false;
};
