#pragma once

#include <QString>
#include <optional>

// The unlock access code: a 16-bit setting of the system that guards the transmitter's
// settings. Never print or log its value.
namespace AccessCode {

// The code the transmitters leave the factory with.
constexpr quint16 defaultCode = 0x2A5C;
constexpr const char *environmentVariable = "RUVI_ACCESS_CODE";

// A decimal number, or 0x followed by hexadecimal digits, from 0 to 65535; nothing else (no
// sign, space or second prefix).
std::optional<quint16> parse(const QString &text);

// The code in force: RUVI_ACCESS_CODE when set, else the default. When the variable is set but
// malformed, returns nothing and puts a message for the user (without the value) into error.
std::optional<quint16> fromEnvironment(QString *error = nullptr);

} // namespace AccessCode
