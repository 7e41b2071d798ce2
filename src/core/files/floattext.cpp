#include "files/floattext.h"

#include <charconv>
#include <cmath>

namespace FloatText {

void appendShortest(QByteArray &out, float value)
{
    if (!std::isfinite(value))
        return;
    char text[32];
    // Adding zero drops the sign of a negative zero, which JSON writers drop too.
    const auto end = std::to_chars(text, text + sizeof text, value + 0.0f).ptr;
    out.append(text, int(end - text));
}

QString shortest(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    QByteArray text;
    appendShortest(text, value);
    return QString::fromLatin1(text);
}

QString shortest(double value)
{
    // The longest shortest double, -2.2250738585072014e-308, takes 24 characters.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value + 0.0).ptr;
    return QString::fromLatin1(text, int(end - text));
}

double asDecimal(float value)
{
    if (!std::isfinite(value))
        return double(value);
    QByteArray text;
    appendShortest(text, value);
    double decimal = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), decimal);
    return decimal;
}

} // namespace FloatText
