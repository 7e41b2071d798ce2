#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The transmitter's value encodings over the data bytes of a function 3 reply (which start at
// byte 3) and over register words. Plain functions; a reply too short gives no value.
namespace Values {

constexpr int dataStart = 3;

enum class WordOrder {
    ABCD, // first word A B, second C D (the measurement block)
    CDAB  // first word C D, second A B (outputs, scales, setpoint)
};

// Word k of a function 3 reply, or nothing when the reply ends before it.
std::optional<quint16> word(const QByteArray &reply, int k);
// Words 0 to count - 1, or nothing when the reply is too short for all of them.
std::optional<QVector<quint16>> words(const QByteArray &reply, int count);
// As many of the first count words as the reply holds.
QVector<quint16> wordsPresent(const QByteArray &reply, int count);

// Float j (from 0) of a function 3 reply.
std::optional<float> floatAt(const QByteArray &reply, int j, WordOrder order);
// A float as the two register words of the given order.
QVector<quint16> floatToWords(float value, WordOrder order);

// 8 words of text: up to the first zero byte, ISO 8859-1. Nothing when the reply ends before a
// zero byte or the 16th character.
std::optional<QString> text(const QByteArray &reply);
// A device's text for the screen: every control character replaced by U+FFFD, so that the text
// stays on its line and shows what came.
QString printable(const QString &text);

struct Date
{
    int year;
    int month;
    int day;

    // A day of the calendar: no month 13, no 30 February.
    bool isValid() const;
};
// Year in the first word; month in the high byte and day in the low byte of the second.
Date dateFromWords(quint16 yearWord, quint16 monthDayWord);

// Offset pairs hold hundredths: first the negative magnitude, then the positive one.
double offsetFromPair(quint16 negative, quint16 positive);
// Rounded to the nearest hundredth, so that 2.3 is (0, 230) and -1.5 is (150, 0).
// The magnitude saturates at 65535 hundredths.
QVector<quint16> offsetToPair(double offset);

} // namespace Values
