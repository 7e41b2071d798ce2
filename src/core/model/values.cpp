#include "model/values.h"

#include <QDate>
#include <cmath>
#include <cstring>

namespace Values {

namespace {

quint8 byteAt(const QByteArray &bytes, int i)
{
    return quint8(bytes.at(i));
}

} // namespace

std::optional<quint16> word(const QByteArray &reply, int k)
{
    const int at = dataStart + 2 * k;
    if (k < 0 || reply.size() < at + 2)
        return std::nullopt;
    return quint16((byteAt(reply, at) << 8) | byteAt(reply, at + 1));
}

std::optional<QVector<quint16>> words(const QByteArray &reply, int count)
{
    QVector<quint16> result = wordsPresent(reply, count);
    if (result.size() < count)
        return std::nullopt;
    return result;
}

QVector<quint16> wordsPresent(const QByteArray &reply, int count)
{
    QVector<quint16> result;
    for (int k = 0; k < count; ++k) {
        const auto w = word(reply, k);
        if (!w)
            break;
        result.append(*w);
    }
    return result;
}

std::optional<float> floatAt(const QByteArray &reply, int j, WordOrder order)
{
    const auto first = word(reply, 2 * j);
    const auto second = word(reply, 2 * j + 1);
    if (!first || !second)
        return std::nullopt;
    const quint32 bits =
        order == WordOrder::ABCD ? (quint32(*first) << 16) | *second : (quint32(*second) << 16) | *first;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QVector<quint16> floatToWords(float value, WordOrder order)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const quint16 high = quint16(bits >> 16);
    const quint16 low = quint16(bits & 0xFFFF);
    return order == WordOrder::ABCD ? QVector<quint16>{high, low} : QVector<quint16>{low, high};
}

std::optional<QString> text(const QByteArray &reply)
{
    constexpr int length = 16;
    QByteArray bytes;
    for (int i = 0; i < length; ++i) {
        if (reply.size() <= dataStart + i)
            return std::nullopt;
        const char c = reply.at(dataStart + i);
        if (c == 0)
            break;
        bytes.append(c);
    }
    return QString::fromLatin1(bytes);
}

QString printable(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return shown;
}

bool Date::isValid() const
{
    return QDate(year, month, day).isValid();
}

Date dateFromWords(quint16 yearWord, quint16 monthDayWord)
{
    return {yearWord, monthDayWord >> 8, monthDayWord & 0xFF};
}

double offsetFromPair(quint16 negative, quint16 positive)
{
    return (double(positive) - double(negative)) / 100.0;
}

QVector<quint16> offsetToPair(double offset)
{
    const double hundredths = std::min(std::round(std::fabs(offset) * 100.0), 65535.0);
    const quint16 magnitude = std::isfinite(hundredths) ? quint16(hundredths) : 0;
    return offset < 0 ? QVector<quint16>{magnitude, 0} : QVector<quint16>{0, magnitude};
}

} // namespace Values
