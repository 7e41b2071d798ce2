#include "line/mbap.h"

#include "line/frame.h"

#include <QtEndian>

QByteArray Mbap::encode(quint16 transaction, quint8 unit, const QByteArray &pdu)
{
    QByteArray adu(headerLength, '\0');
    qToBigEndian(transaction, adu.data());
    qToBigEndian(protocol, adu.data() + 2);
    qToBigEndian(quint16(pdu.size() + 1), adu.data() + 4);
    adu[6] = char(unit);
    return adu + pdu;
}

Mbap::Cut Mbap::take(QByteArray &buffer, Adu &adu)
{
    if (buffer.size() < headerLength)
        return Cut::Incomplete;
    const auto *bytes = reinterpret_cast<const uchar *>(buffer.constData());
    const int length = qFromBigEndian<quint16>(bytes + 4);
    if (length < 2 || length > maxPduLength + 1)
        return Cut::Malformed;
    if (buffer.size() < 6 + length)
        return Cut::Incomplete;
    adu.transaction = qFromBigEndian<quint16>(bytes);
    adu.protocol = qFromBigEndian<quint16>(bytes + 2);
    adu.unit = bytes[6];
    adu.pdu = buffer.mid(headerLength, length - 1);
    buffer.remove(0, 6 + length);
    return Cut::Complete;
}

QByteArray Mbap::toRtu(quint8 unit, const QByteArray &pdu)
{
    QByteArray frame(1, char(unit));
    frame += pdu;
    Frame::appendCrc(frame);
    return frame;
}

QByteArray Mbap::pduOf(const QByteArray &rtuFrame)
{
    return rtuFrame.size() < 4 ? QByteArray() : rtuFrame.mid(1, rtuFrame.size() - 3);
}
