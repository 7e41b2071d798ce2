#include "model/numbertext.h"

namespace NumberText {

std::optional<quint32> digits(const QString &text, int base, quint32 max)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Leading zeros may be many; a value past max stays past it.
        if (value > max)
            return std::nullopt;
    }
    return quint32(value);
}

} // namespace NumberText
