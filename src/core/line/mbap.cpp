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

QByteArray Mbap::rtuOf(const QByteArray &bytes)
{
    QByteArray rest = bytes;
    Adu adu;
    return take(rest, adu) == Cut::Complete ? toRtu(adu.unit, adu.pdu) : QByteArray();
}

QByteArray Mbap::fromRtu(quint16 transaction, const QByteArray &rtuRequest)
{
    return encode(transaction, quint8(rtuRequest.at(0)), pduOf(rtuRequest));
}

std::optional<Frame::Verdict> Mbap::judgeReply(const QByteArray &request, QByteArray &received,
                                               const QVector<quint16> &late, QByteArray &drained)
{
    QByteArray sent = request;
    Adu asked;
    take(sent, asked);
    for (;;) {
        QByteArray rest = received;
        Adu adu;
        switch (take(rest, adu)) {
        case Cut::Incomplete:
            return std::nullopt;
        case Cut::Malformed:
            return Frame::Verdict::WrongLength;
        case Cut::Complete:
            break;
        }
        if (adu.transaction != asked.transaction && late.contains(adu.transaction)) {
            drained += received.left(received.size() - rest.size());
            received = rest;
            continue;
        }
        if (adu.transaction != asked.transaction)
            return Frame::Verdict::WrongTransaction;
        if (adu.protocol != protocol)
            return Frame::Verdict::WrongProtocol;
        if (adu.unit != asked.unit)
            return Frame::Verdict::WrongUnit;
        if (!rest.isEmpty())
            return Frame::Verdict::WrongLength;
        const QByteArray rtuRequest = toRtu(asked.unit, asked.pdu);
        const QByteArray rtuReply = toRtu(adu.unit, adu.pdu);
        // The header's length is all the PDU there is: a PDU short of the reply is refused.
        if (Frame::judgeReply(rtuRequest, rtuReply) == Frame::ReplyState::Incomplete)
            return Frame::Verdict::WrongLength;
        return Frame::verdictOf(rtuRequest, rtuReply);
    }
}
