#pragma once

#include <QByteArray>
#include <QString>

// Numbers as the device sent them, for people and files: C-locale digits whatever the locale.
namespace FloatText {

// Appends the shortest text that reads back as value (exponent where shorter) to out, or nothing
// when value is not finite. Zero has no sign, as in JSON.
void appendShortest(QByteArray &out, float value);
// The shortest text that reads back as the same float: 12.7, not 12.699999809 ("nan", "inf" and
// "-inf" for the values that are no numbers).
QString shortest(float value);
// The same for a double: 0.35 for the offset of 35 hundredths.
QString shortest(double value);
// The double nearest the float's shortest text: 12.7 for 12.7f, so that a writer of doubles
// (JSON) prints what shortest(float) does. Not finite stays not finite.
double asDecimal(float value);

} // namespace FloatText
