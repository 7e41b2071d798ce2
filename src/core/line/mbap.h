#pragma once

#include <QByteArray>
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

// Gateway exception codes.
constexpr quint8 gatewayPathUnavailable = 10;
constexpr quint8 gatewayTargetFailed = 11;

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

} // namespace Mbap
