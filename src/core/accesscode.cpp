#include "accesscode.h"

#include <QtGlobal>

namespace AccessCode {

std::optional<quint16> parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool hex = trimmed.startsWith("0x", Qt::CaseInsensitive);
    const QString digits = hex ? trimmed.mid(2) : trimmed;
    if (digits.isEmpty() || digits.startsWith('+') || digits.startsWith('-'))
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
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
