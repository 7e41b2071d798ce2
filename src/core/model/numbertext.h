#pragma once

#include <QString>
#include <optional>

// Whole numbers as a user or a setting writes them, read strictly: nothing but the digits of the
// base, no sign, no space, no prefix, the same whatever the locale.
namespace NumberText {

// The value of text's digits in base (10 or 16), or nothing when text is empty, holds any other
// character or stands for more than max.
std::optional<quint32> digits(const QString &text, int base, quint32 max);

} // namespace NumberText
