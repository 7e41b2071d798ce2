#pragma once

#include <QByteArray>
#include <QVector>

// Modbus RTU frames (Modbus over Serial Line): building requests, the CRC, and judging replies.
// Plain functions over byte buffers; no port, no state.
namespace Frame {

constexpr quint8 readHolding = 3;
constexpr quint8 writeSingle = 6;
constexpr quint8 writeMultiple = 16;
constexpr quint8 exceptionBit = 0x80;
constexpr int exceptionLength = 5;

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

} // namespace Frame
