#include "floattext.h"

#include <charconv>
#include <cmath>

namespace FloatText {

namespace {

template <typename T> QString shortestOf(T value)
{
    // The longest shortest double, -2.2250738585072014e-308, takes 24 characters.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, int(end - text));
}

} // namespace

QString shortest(float value)
{
    return shortestOf(value);
}

QString shortest(double value)
{
    return shortestOf(value);
}

double asDecimal(float value)
{
    if (!std::isfinite(value))
        return double(value);
    const QByteArray text = shortest(value).toLatin1();
    double decimal = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), decimal);
    return decimal;
}

} // namespace FloatText
