#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Modbus RTU frames (Modbus over Serial Line): building requests, the CRC, and judging replies.
// Plain functions over byte buffers; no port, no state.
namespace Frame {

constexpr quint8 readHolding = 3;
constexpr quint8 writeSingle = 6;
constexpr quint8 writeMultiple = 16;
constexpr quint8 exceptionBit = 0x80;
constexpr int exceptionLength = 5;

// Exception codes of the Modbus standard.
constexpr quint8 illegalFunction = 1;
constexpr quint8 illegalDataAddress = 2;
constexpr quint8 illegalDataValue = 3;
constexpr quint8 serverDeviceFailure = 4;
constexpr quint8 gatewayPathUnavailable = 10;
constexpr quint8 gatewayTargetFailed = 11;
// The standard's name of an exception code ("Illegal data address"); "Unknown exception" for a
// code it does not define.
QString exceptionName(quint8 code);

quint16 crc16(const QByteArray &bytes);
// Appends the CRC of everything in the buffer, low byte first.
void appendCrc(QByteArray &frame);
// True when the last two bytes are the CRC of the bytes before them.
bool hasValidCrc(const QByteArray &frame);

// Requests, CRC included.
QByteArray readRequest(int id, int reg, int words);
// The quantity field of a float read: n / 256, then (n mod 256) x 2 (2n words for n below 128).
QByteArray floatReadRequest(int id, int reg, int floats);
QByteArray writeSingleRequest(int id, int reg, quint16 value);
QByteArray writeMultipleRequest(int id, int reg, const QVector<quint16> &words);

// The length of a normal reply to a request, from the request itself: function 3 gives
// 5 + 2 x words; functions 6 and 16 give 8. 0 for a request this code does not build.
int expectedReplyLength(const QByteArray &request);
// The length of a request from its first bytes, as a slave cuts frames: functions 1 to 6 take
// 8 bytes, 15 and 16 take 9 + their byte count. 0 while the bytes do not yet tell, and for any
// other function.
int requestLength(const QByteArray &bytes);

enum class ReplyState {
    Incomplete, // fewer bytes than the reply needs: keep listening
    Valid,      // the complete reply from the addressed device, CRC right
    Exception,  // a complete exception reply (function code + 0x80) with a right CRC
    Invalid     // anything else: wrong device, function, count, echo or CRC
};
// Judges the bytes received so far against the request they answer.
ReplyState judgeReply(const QByteArray &request, const QByteArray &reply);

// What a transaction's reply came to, for those who watch the line: the states above, with the
// reason an invalid reply was refused. Judged first by judgeReply, so Valid and Exception mean
// the same in both.
enum class Verdict {
    Valid,
    Exception,     // exceptionCode() of the reply tells which
    NoReply,       // not a byte came
    BadCrc,        // the right device, function and length, but the CRC is wrong
    WrongAddress,  // from another device address
    WrongFunction, // another function code, or a request of a function this code does not build
    WrongLength,   // too long, or a byte count that does not answer the request
    WrongEcho,     // a write echo with another register address, value or quantity
    Incomplete,    // fewer bytes than the reply needs when the waits ran out
    LateReply,     // bytes after a transaction's waits ran out: drained, answering no request
    Noise,         // bytes on a quiet line, between transactions: drained
    // Modbus TCP's header (Mbap) refused: a transaction identifier this line did not send or
    // gave up on, a protocol other than 0, a unit other than the device ID.
    WrongTransaction,
    WrongProtocol,
    WrongUnit,
    // A gateway's exceptions 10 and 11: no device answered behind it, which counts as no reply.
    GatewayPathUnavailable,
    GatewayTargetFailed
};
Verdict verdictOf(const QByteArray &request, const QByteArray &reply);
// What an exception reply with this code came to: Exception, or the gateway's two that stand for
// no reply.
Verdict exceptionVerdict(quint8 code);
// No device answered: NoReply and the gateway's exceptions; a retry may go out, the device counts
// as silent.
bool isNoReply(Verdict verdict);
// The code of an exception reply; 0 for any other reply.
quint8 exceptionCode(const QByteArray &request, const QByteArray &reply);

} // namespace Frame
