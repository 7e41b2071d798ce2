#pragma once

#include "model/values.h"

#include <QString>
#include <QVector>

// A transmitter's registers in its byte addressing: the word at address a, the next at a + 2.
// The map runs from 0 to the end of the measurement block; addresses are checked by the caller.
class RegisterMap
{
public:
    static constexpr int end = 1068; // tempFloat + 11 floats

    RegisterMap();

    // True when count words from address lie inside the map at an even address.
    static bool covers(int address, int count);

    quint16 word(int address) const { return words[address / 2]; }
    void setWord(int address, quint16 value) { words[address / 2] = value; }
    QVector<quint16> block(int address, int count) const { return words.mid(address / 2, count); }
    void setBlock(int address, const QVector<quint16> &values);

    float floatAt(int address, Values::WordOrder order) const;
    void setFloat(int address, float value, Values::WordOrder order);
    // ISO 8859-1 text in the given number of words, cut or padded with zero bytes.
    void setText(int address, const QString &text, int wordCount = 8);

private:
    QVector<quint16> words;
};
