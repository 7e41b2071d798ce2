#include "line/frame.h"

namespace Frame {

namespace {

void appendWord(QByteArray &frame, quint16 word)
{
    frame.append(char(word >> 8));
    frame.append(char(word & 0xFF));
}

quint8 byteAt(const QByteArray &bytes, int i)
{
    return quint8(bytes.at(i));
}

QByteArray header(int id, quint8 function, int reg)
{
    QByteArray frame;
    frame.append(char(id));
    frame.append(char(function));
    appendWord(frame, quint16(reg));
    return frame;
}

} // namespace

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

void appendCrc(QByteArray &frame)
{
    const quint16 crc = crc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

bool hasValidCrc(const QByteArray &frame)
{
    if (frame.size() < 3)
        return false;
    const quint16 crc = crc16(frame.left(frame.size() - 2));
    return byteAt(frame, frame.size() - 2) == (crc & 0xFF) && byteAt(frame, frame.size() - 1) == (crc >> 8);
}

QByteArray readRequest(int id, int reg, int words)
{
    QByteArray frame = header(id, readHolding, reg);
    appendWord(frame, quint16(words));
    appendCrc(frame);
    return frame;
}

QByteArray floatReadRequest(int id, int reg, int floats)
{
    QByteArray frame = header(id, readHolding, reg);
    frame.append(char(floats / 256));
    frame.append(char((floats % 256) * 2));
    appendCrc(frame);
    return frame;
}

QByteArray writeSingleRequest(int id, int reg, quint16 value)
{
    QByteArray frame = header(id, writeSingle, reg);
    appendWord(frame, value);
    appendCrc(frame);
    return frame;
}

QByteArray writeMultipleRequest(int id, int reg, const QVector<quint16> &words)
{
    QByteArray frame = header(id, writeMultiple, reg);
    appendWord(frame, quint16(words.size()));
    frame.append(char(words.size() * 2));
    for (quint16 word : words)
        appendWord(frame, word);
    appendCrc(frame);
    return frame;
}

int expectedReplyLength(const QByteArray &request)
{
    if (request.size() < 8)
        return 0;
    switch (byteAt(request, 1)) {
    case readHolding:
        return 5 + 2 * ((byteAt(request, 4) << 8) | byteAt(request, 5));
    case writeSingle:
    case writeMultiple:
        return 8;
    default:
        return 0;
    }
}

int requestLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    const quint8 function = byteAt(bytes, 1);
    if (function >= 1 && function <= 6)
        return 8;
    if (function == 15 || function == writeMultiple)
        return bytes.size() < 7 ? 0 : 9 + byteAt(bytes, 6);
    return 0;
}

ReplyState judgeReply(const QByteArray &request, const QByteArray &reply)
{
    const int expected = expectedReplyLength(request);
    if (expected == 0)
        return ReplyState::Invalid;
    if (reply.size() < 2)
        return ReplyState::Incomplete;
    if (reply.at(0) != request.at(0))
        return ReplyState::Invalid;
    const quint8 function = byteAt(request, 1);
    if (byteAt(reply, 1) == (function | exceptionBit)) {
        if (reply.size() < exceptionLength)
            return ReplyState::Incomplete;
        return reply.size() == exceptionLength && hasValidCrc(reply) ? ReplyState::Exception : ReplyState::Invalid;
    }
    if (byteAt(reply, 1) != function)
        return ReplyState::Invalid;
    if (function == readHolding && reply.size() >= 3 && byteAt(reply, 2) != expected - 5)
        return ReplyState::Invalid;
    if (reply.size() < expected)
        return ReplyState::Incomplete;
    if (reply.size() > expected || !hasValidCrc(reply))
        return ReplyState::Invalid;
    // Functions 6 and 16 echo the address and the value or quantity.
    if (function != readHolding && reply.mid(2, 4) != request.mid(2, 4))
        return ReplyState::Invalid;
    return ReplyState::Valid;
}

Verdict verdictOf(const QByteArray &request, const QByteArray &reply)
{
    if (reply.isEmpty())
        return Verdict::NoReply;
    switch (judgeReply(request, reply)) {
    case ReplyState::Valid:
        return Verdict::Valid;
    case ReplyState::Exception:
        return Verdict::Exception;
    case ReplyState::Incomplete:
        return Verdict::Incomplete;
    case ReplyState::Invalid:
        break;
    }
    if (request.size() < 2 || reply.at(0) != request.at(0))
        return Verdict::WrongAddress;
    const quint8 function = byteAt(request, 1);
    const bool exception = reply.size() >= 2 && byteAt(reply, 1) == (function | exceptionBit);
    if (reply.size() < 2 || (!exception && byteAt(reply, 1) != function))
        return Verdict::WrongFunction;
    const int expected = exception ? exceptionLength : expectedReplyLength(request);
    if (expected == 0)
        return Verdict::WrongFunction;
    const bool countAnswers = exception || function != readHolding || byteAt(reply, 2) == expected - 5;
    if (reply.size() != expected || !countAnswers)
        return Verdict::WrongLength;
    if (!hasValidCrc(reply))
        return Verdict::BadCrc;
    return Verdict::WrongEcho;
}

Verdict exceptionVerdict(quint8 code)
{
    switch (code) {
    case gatewayPathUnavailable:
        return Verdict::GatewayPathUnavailable;
    case gatewayTargetFailed:
        return Verdict::GatewayTargetFailed;
    default:
        return Verdict::Exception;
    }
}

bool isNoReply(Verdict verdict)
{
    return verdict == Verdict::NoReply || verdict == Verdict::GatewayPathUnavailable ||
           verdict == Verdict::GatewayTargetFailed;
}

quint8 exceptionCode(const QByteArray &request, const QByteArray &reply)
{
    return judgeReply(request, reply) == ReplyState::Exception ? byteAt(reply, 2) : 0;
}

QString exceptionName(quint8 code)
{
    switch (code) {
    case illegalFunction:
        return "Illegal function";
    case illegalDataAddress:
        return "Illegal data address";
    case illegalDataValue:
        return "Illegal data value";
    case serverDeviceFailure:
        return "Server device failure";
    case 5:
        return "Acknowledge";
    case 6:
        return "Server device busy";
    case 8:
        return "Memory parity error";
    case gatewayPathUnavailable:
        return "Gateway path unavailable";
    case gatewayTargetFailed:
        return "Gateway target device failed to respond";
    default:
        return "Unknown exception";
    }
}

} // namespace Frame
