#include "model/accesscode.h"

#include "model/numbertext.h"

#include <QtGlobal>

namespace AccessCode {

std::optional<quint16> parse(const QString &text)
{
    const bool hex = text.startsWith("0x", Qt::CaseInsensitive);
    const auto value = NumberText::digits(hex ? text.mid(2) : text, hex ? 16 : 10, 0xFFFF);
    return value ? std::optional<quint16>(quint16(*value)) : std::nullopt;
}

std::optional<quint16> fromEnvironment(QString *error)
{
    if (!qEnvironmentVariableIsSet(environmentVariable))
        return defaultCode;
    const auto code = parse(qEnvironmentVariable(environmentVariable));
    if (!code && error)
        *error = QString("%1 must be a number from 0 to 65535, decimal or hexadecimal with 0x; "
                         "the value set is not")
                     .arg(environmentVariable);
    return code;
}

} // namespace AccessCode
