#pragma once

#include "line/frame.h"

#include <QByteArray>
#include <QVector>
#include <optional>

// Modbus TCP framing (the MBAP header of the Modbus messaging implementation guide): a
// transaction identifier, protocol 0, the length of what follows, the unit identifier, then the
// PDU (function code and data) with no CRC. Plain functions over byte buffers, for the gateway
// the simulator plays and the line that talks to one.
namespace Mbap {

constexpr int headerLength = 7;
constexpr quint16 protocol = 0;
// The largest PDU: as on a serial line, 256 bytes less address and CRC.
constexpr int maxPduLength = 253;
constexpr int defaultPort = 502;

struct Adu
{
    quint16 transaction = 0;
    quint16 protocol = 0;
    quint8 unit = 0;
    QByteArray pdu;
};

QByteArray encode(quint16 transaction, quint8 unit, const QByteArray &pdu);

enum class Cut {
    Incomplete, // the header or the PDU is not all there yet
    Complete,   // one ADU taken off the front of the buffer
    Malformed   // a length that no ADU has (below 2 or above the largest): the stream is lost
};
// Takes the first ADU off the front of buffer when it is complete.
Cut take(QByteArray &buffer, Adu &adu);

// The same request or reply as an RTU frame (address, PDU, CRC), and back: the PDU of an RTU
// frame (without address and CRC).
QByteArray toRtu(quint8 unit, const QByteArray &pdu);
QByteArray pduOf(const QByteArray &rtuFrame);
// The first ADU of bytes as an RTU frame; empty when bytes do not begin with a whole one.
QByteArray rtuOf(const QByteArray &bytes);
// An RTU request (CRC included) as the ADU of a transaction.
QByteArray fromRtu(quint16 transaction, const QByteArray &rtuRequest);

// Judges the bytes received so far as the reply to request (an ADU): nothing while they are not
// yet whole, else the verdict, its header checked first (transaction, protocol, unit; a length
// no ADU has is WrongLength) and then its PDU as an RTU reply is judged. Whole ADUs at the front
// that answer one of the transactions in late (requests that went without a reply) are moved
// to drained: a late reply is never taken for this one's.
std::optional<Frame::Verdict> judgeReply(const QByteArray &request, QByteArray &received, const QVector<quint16> &late,
                                         QByteArray &drained);

} // namespace Mbap
