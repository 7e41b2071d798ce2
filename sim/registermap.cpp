#include "registermap.h"

RegisterMap::RegisterMap() : words(end / 2, 0) {}

bool RegisterMap::covers(int address, int count)
{
    return address >= 0 && address % 2 == 0 && count >= 0 && address + 2 * count <= end;
}

void RegisterMap::setBlock(int address, const QVector<quint16> &values)
{
    for (int k = 0; k < values.size(); ++k)
        words[address / 2 + k] = values[k];
}

float RegisterMap::floatAt(int address, Values::WordOrder order) const
{
    // The two words as the data of a function 3 reply, so the core's decoding applies.
    QByteArray reply(Values::dataStart, '\0');
    for (quint16 w : block(address, 2)) {
        reply.append(char(w >> 8));
        reply.append(char(w & 0xFF));
    }
    return *Values::floatAt(reply, 0, order);
}

void RegisterMap::setFloat(int address, float value, Values::WordOrder order)
{
    setBlock(address, Values::floatToWords(value, order));
}

void RegisterMap::setText(int address, const QString &text, int wordCount)
{
    const QByteArray bytes = text.toLatin1().leftJustified(2 * wordCount, '\0', true);
    for (int k = 0; k < wordCount; ++k)
        setWord(address + 2 * k, quint16((quint8(bytes[2 * k]) << 8) | quint8(bytes[2 * k + 1])));
}
