#pragma once

#include "diagnostics.h"
#include "values.h"

#include <QByteArray>
#include <optional>

// Decodes count floats of a read reply into buffer[0 .. count - 1]. When the reply is missing or
// too short for them all, prints "readFloat Error" and returns false; the floats decoded before
// the first missing one keep their new values, the others what they held.
template <typename List>
bool decodeFloatReply(const std::optional<QByteArray> &reply, int count, Values::WordOrder order, List &buffer)
{
    for (int j = 0; j < count; ++j) {
        const auto value = reply ? Values::floatAt(*reply, j, order) : std::nullopt;
        if (!value || j >= buffer.size()) {
            diagnostic("readFloat Error");
            return false;
        }
        buffer[j] = *value;
    }
    return true;
}
