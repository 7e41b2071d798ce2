#include "line/rfc2217bytes.h"

#include "line/diagnostics.h"
#include "line/linesettings.h"
#include "model/constant.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <initializer_list>

namespace {

// Telnet (RFC 854) and its options.
constexpr quint8 iac = 255;
constexpr quint8 dont = 254;
constexpr quint8 doOption = 253;
constexpr quint8 wont = 252;
constexpr quint8 will = 251;
constexpr quint8 sb = 250;
constexpr quint8 se = 240;
constexpr quint8 binary = 0;
constexpr quint8 suppressGoAhead = 3;
constexpr quint8 comPortOption = 44;

// RFC 2217's commands from the client; the server confirms each with its code plus 100.
constexpr quint8 setBaudRate = 1;
constexpr quint8 setDataSize = 2;
constexpr quint8 setParity = 3;
constexpr quint8 setStopSize = 4;
constexpr quint8 serverOffset = 100;
constexpr int allConfirmed = 0xF;

quint8 parityCode(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity:
        return 2;
    case QSerialPort::EvenParity:
        return 3;
    default:
        return 1;
    }
}

QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out.append(c);
        if (quint8(c) == iac)
            out.append(c);
    }
    return out;
}

QByteArray bytesOf(std::initializer_list<quint8> list)
{
    QByteArray out;
    for (quint8 b : list)
        out.append(char(b));
    return out;
}

QByteArray comPortCommand(quint8 command, const QByteArray &value)
{
    return bytesOf({iac, sb, comPortOption, command}) + escaped(value) + bytesOf({iac, se});
}

} // namespace

bool Rfc2217Bytes::open(const LineName &name, const ConnectInfo &info, int timeoutMs, QString *error)
{
    data.clear();
    pending.clear();
    comPort = Option::Unknown;
    telnet = true;
    heardTelnet = false;
    willSent.fill(false);
    doSent.fill(false);
    if (!tcp.open(name, info, timeoutMs, error))
        return false;
    // Both ways binary, so that no byte of a frame is taken for a line end.
    command(will, comPortOption);
    command(will, binary);
    command(doOption, binary);
    if (!awaitUntil([this] { return comPort != Option::Unknown; }, negotiateMs)) {
        comPort = Option::Refused;
        telnet = heardTelnet;
    }
    if (comPort == Option::Refused && !refusalSaid) {
        refusalSaid = true;
        const QString why = telnet ? "does not take the COM port option (RFC 2217)" : "answers no telnet negotiation";
        diagnostic(qPrintable(QString("%1: the server %2; the line runs at the server's settings, as over tcp://")
                                  .arg(name.text(), why)));
    }
    setLine(info);
    if (!tcp.isOpen())
        *error = tcp.failure(name, QAbstractSocket::RemoteHostClosedError);
    return tcp.isOpen();
}

void Rfc2217Bytes::setLine(const ConnectInfo &info)
{
    tcp.setLine(info);
    if (comPort != Option::Accepted || !tcp.isOpen())
        return;
    QByteArray baud(4, '\0');
    qToBigEndian(quint32(tcp.baudRate()), baud.data());
    const bool twoStops = tcp.stopBits() == QSerialPort::TwoStop;
    tcp.write(comPortCommand(setBaudRate, baud) + comPortCommand(setDataSize, QByteArray(1, char(8))) +
              comPortCommand(setParity, QByteArray(1, char(parityCode(tcp.parity())))) +
              comPortCommand(setStopSize, QByteArray(1, char(twoStops ? 2 : 1))));
    confirmed = 0;
    awaitUntil([this] { return confirmed == allConfirmed; }, negotiateMs);
}

void Rfc2217Bytes::write(const QByteArray &bytes)
{
    tcp.write(telnet ? escaped(bytes) : bytes);
}

bool Rfc2217Bytes::waitForReadyRead(int ms)
{
    return awaitUntil([this] { return !data.isEmpty(); }, ms);
}

QByteArray Rfc2217Bytes::readAll()
{
    takeIn();
    QByteArray out;
    out.swap(data);
    return out;
}

void Rfc2217Bytes::discardInput()
{
    // Read, not dropped raw: a command among the bytes still counts, and none is cut in two.
    takeIn();
    data.clear();
}

template <typename Done> bool Rfc2217Bytes::awaitUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    takeIn();
    while (!done()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0 || !tcp.isOpen())
            return false;
        if (tcp.waitForReadyRead(int(left)))
            takeIn();
    }
    return true;
}

void Rfc2217Bytes::takeIn()
{
    unescape(pending + tcp.readAll());
    // Bounded as the connection's own buffer is: while a wait for the server's answer takes in
    // a flood, the data past the bound are dropped, as a full serial port's are; and no
    // subnegotiation is that long, so one that never ends is dropped too.
    data.truncate(int(readBufferBytes));
    if (pending.size() > readBufferBytes)
        pending.clear();
}

void Rfc2217Bytes::unescape(const QByteArray &in)
{
    pending.clear();
    if (!telnet) {
        data += in;
        return;
    }
    int i = 0;
    while (i < in.size()) {
        const int next = in.indexOf(char(iac), i);
        if (next < 0) {
            data += in.mid(i);
            return;
        }
        data += in.mid(i, next - i);
        i = next;
        if (i + 1 >= in.size())
            break;
        const quint8 verb = quint8(in.at(i + 1));
        heardTelnet = heardTelnet || verb != iac;
        if (verb == iac) {
            data.append(char(iac));
            i += 2;
        } else if (verb >= will) {
            if (i + 2 >= in.size())
                break;
            negotiate(verb, quint8(in.at(i + 2)));
            i += 3;
        } else if (verb == sb) {
            QByteArray content;
            int j = i + 2;
            bool ended = false;
            while (j + 1 < in.size() && !ended) {
                if (quint8(in.at(j)) != iac) {
                    content.append(in.at(j++));
                    continue;
                }
                ended = quint8(in.at(j + 1)) == se;
                if (quint8(in.at(j + 1)) == iac)
                    content.append(char(iac));
                j += 2;
            }
            if (!ended)
                break;
            subnegotiation(content);
            i = j;
        } else {
            i += 2; // a command without an option (NOP, go ahead, ...)
        }
    }
    pending = in.mid(i);
}

void Rfc2217Bytes::command(quint8 verb, quint8 option)
{
    (verb == will || verb == wont ? willSent : doSent)[option] = verb == will || verb == doOption;
    tcp.write(bytesOf({iac, verb, option}));
}

void Rfc2217Bytes::negotiate(quint8 verb, quint8 option)
{
    // Agreed to once; whatever is not wanted is refused, and a refusal is not answered.
    const bool ours = option == binary || option == suppressGoAhead || option == comPortOption;
    const bool theirs = option == binary || option == suppressGoAhead;
    switch (verb) {
    case doOption:
        if (option == comPortOption)
            comPort = Option::Accepted;
        if (!ours)
            command(wont, option);
        else if (!willSent[option])
            command(will, option);
        break;
    case dont:
        if (option == comPortOption)
            comPort = Option::Refused;
        if (willSent[option])
            command(wont, option);
        break;
    case will:
        if (!theirs)
            command(dont, option);
        else if (!doSent[option])
            command(doOption, option);
        break;
    case wont:
        if (doSent[option])
            command(dont, option);
        break;
    default:
        break;
    }
}

void Rfc2217Bytes::subnegotiation(const QByteArray &content)
{
    if (content.size() < 2 || quint8(content.at(0)) != comPortOption)
        return;
    const int code = quint8(content.at(1)) - serverOffset;
    if (code >= setBaudRate && code <= setStopSize)
        confirmed |= 1 << (code - 1);
}
