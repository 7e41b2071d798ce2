#pragma once

#include <QString>

// The device IDs a transmitter can answer at: the individual addresses of Modbus over Serial Line
// (0 is the broadcast, 248 and up are reserved). Every range check and every message or help text
// that states the range reads it here.
namespace DeviceId {

constexpr int first = 1;
constexpr int last = 247;
constexpr int count = last - first + 1;

constexpr bool isValid(int id)
{
    return id >= first && id <= last;
}

// "1 to 247", as messages and help texts state the range.
inline QString range()
{
    return QString("%1 to %2").arg(first).arg(last);
}

} // namespace DeviceId
