#include "line/frametext.h"

#include "line/mbap.h"

#include "model/constant.h"
#include "model/registernames.h"
#include "model/values.h"

#include <QStringList>

namespace FrameText {

namespace {

constexpr int unlockLength = 13;
// The access code's two bytes and the CRC's two.
constexpr int codeAt = 9;
constexpr int maskedBytes = 4;
// Words shown of a longer list.
constexpr int wordsShown = 8;

bool isUnlock(const QByteArray &frame)
{
    static const QByteArray unlockHead =
        Frame::writeMultipleRequest(0, Constant::mainFunction, {Constant::unlockCommand, 0}).mid(1, 8);
    return frame.size() == unlockLength && frame.mid(1, 8) == unlockHead;
}

quint16 wordAt(const QByteArray &frame, int i)
{
    return quint16((quint8(frame.at(i)) << 8) | quint8(frame.at(i + 1)));
}

QString hexWord(quint16 word)
{
    return QString("%1").arg(word, 4, 16, QChar('0')).toUpper();
}

// count words from byte first on, the unlock's access code as XXXX.
QString wordList(const QByteArray &frame, int first, int count, bool unlock)
{
    QStringList words;
    for (int k = 0; k < count && k < wordsShown && first + 2 * k + 1 < frame.size(); ++k)
        words << (unlock && first + 2 * k == codeAt ? QString("XXXX") : hexWord(wordAt(frame, first + 2 * k)));
    if (count > wordsShown)
        words << "...";
    return words.join(' ');
}

QString registerText(int address)
{
    const QString name = RegisterNames::nameAt(address);
    return name.isEmpty() ? QString::number(address) : QString("%1 %2").arg(address).arg(name);
}

QString words(int count)
{
    return count == 1 ? QString("1 word") : QString("%1 words").arg(count);
}

// An ADU's header in words; empty for bytes that are no whole ADU.
QString mbapHeader(const QByteArray &frame)
{
    QByteArray rest = frame;
    Mbap::Adu adu;
    if (Mbap::take(rest, adu) != Mbap::Cut::Complete)
        return QString();
    return QString("TID %1, protocol %2, length %3, unit %4")
        .arg(adu.transaction)
        .arg(adu.protocol)
        .arg(adu.pdu.size() + 1)
        .arg(adu.unit);
}

QString joined(const QString &header, const QString &text)
{
    return text.isEmpty() ? header : header + ": " + text;
}

} // namespace

QString hex(const QByteArray &frame)
{
    QString text = QString::fromLatin1(frame.toHex(' ').toUpper());
    if (isUnlock(frame))
        text.replace(codeAt * 3, maskedBytes * 3 - 1, "XX XX XX XX");
    return text;
}

QString request(const QByteArray &request)
{
    if (request.size() < 2)
        return QString();
    const int function = quint8(request.at(1));
    if (request.size() < 8)
        return QString("Function %1").arg(function);
    const QString reg = registerText(wordAt(request, 2));
    const int value = wordAt(request, 4);
    switch (function) {
    case Frame::readHolding:
        return QString("Read %1, %2").arg(reg, words(value));
    case Frame::writeSingle:
        return QString("Write %1 = %2").arg(reg).arg(value);
    case Frame::writeMultiple:
        return QString("Write %1, %2: %3").arg(reg, words(value), wordList(request, 7, value, isUnlock(request)));
    default:
        return QString("Function %1").arg(function);
    }
}

QString reply(const QByteArray &request, const QByteArray &reply, Frame::Verdict verdict)
{
    const quint8 code = Frame::exceptionCode(request, reply);
    if (code != 0 && (verdict == Frame::Verdict::Exception || Frame::isNoReply(verdict)))
        return QString("Exception %1: %2").arg(code).arg(Frame::exceptionName(code));
    if (verdict != Frame::Verdict::Valid)
        return QString();
    if (quint8(reply.at(1)) != Frame::readHolding)
        return "Written";
    const int count = quint8(reply.at(2)) / 2;
    return QString("%1: %2").arg(words(count), wordList(reply, Values::dataStart, count, false));
}

// The window translates these in its table (context "FrameText"); files keep them as they are.
QString verdict(Frame::Verdict verdict)
{
    switch (verdict) {
    case Frame::Verdict::Valid:
        return QT_TRANSLATE_NOOP("FrameText", "Valid");
    case Frame::Verdict::Exception:
        return QT_TRANSLATE_NOOP("FrameText", "Exception");
    case Frame::Verdict::NoReply:
        return QT_TRANSLATE_NOOP("FrameText", "No reply");
    case Frame::Verdict::BadCrc:
        return QT_TRANSLATE_NOOP("FrameText", "Bad CRC");
    case Frame::Verdict::WrongAddress:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong address");
    case Frame::Verdict::WrongFunction:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong function");
    case Frame::Verdict::WrongLength:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong length");
    case Frame::Verdict::WrongEcho:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong echo");
    case Frame::Verdict::Incomplete:
        return QT_TRANSLATE_NOOP("FrameText", "Incomplete");
    case Frame::Verdict::LateReply:
        return QT_TRANSLATE_NOOP("FrameText", "Late reply");
    case Frame::Verdict::Noise:
        return QT_TRANSLATE_NOOP("FrameText", "Noise");
    case Frame::Verdict::WrongTransaction:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong transaction");
    case Frame::Verdict::WrongProtocol:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong protocol");
    case Frame::Verdict::WrongUnit:
        return QT_TRANSLATE_NOOP("FrameText", "Wrong unit");
    case Frame::Verdict::GatewayPathUnavailable:
        return QT_TRANSLATE_NOOP("FrameText", "Gateway path unavailable");
    case Frame::Verdict::GatewayTargetFailed:
        return QT_TRANSLATE_NOOP("FrameText", "Gateway target device failed to respond");
    }
    return QString();
}

QString hex(const QByteArray &frame, Framing framing)
{
    const QByteArray rtu = framing == Framing::Mbap ? Mbap::rtuOf(frame) : QByteArray();
    if (rtu.isEmpty())
        return hex(frame);
    // The PDU as its RTU frame shows it, an unlock's code masked, without the address before it
    // and the CRC after it, which are not on the wire.
    const QString pdu = hex(rtu).mid(3).chopped(6);
    const int whole = Mbap::headerLength + rtu.size() - 3;
    const QString tail = frame.size() > whole ? " " + hex(frame.mid(whole)) : QString();
    return hex(frame.left(Mbap::headerLength)) + " " + pdu + tail;
}

QString request(const QByteArray &request, Framing framing)
{
    if (framing == Framing::Rtu)
        return FrameText::request(request);
    const QString header = mbapHeader(request);
    return header.isEmpty() ? QString() : joined(header, FrameText::request(Mbap::rtuOf(request)));
}

QString reply(const QByteArray &request, const QByteArray &reply, Frame::Verdict verdict, Framing framing)
{
    if (framing == Framing::Rtu)
        return FrameText::reply(request, reply, verdict);
    const QString header = mbapHeader(reply);
    return header.isEmpty() ? QString()
                            : joined(header, FrameText::reply(Mbap::rtuOf(request), Mbap::rtuOf(reply), verdict));
}

} // namespace FrameText
