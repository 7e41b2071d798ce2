#pragma once

#include "deviceconfig.h"
#include "registermap.h"

// Which registers a transmitter lets the master write, and which values it takes. The command
// register mainFunction is not among them: the device acts on it instead of storing it.
namespace WriteRules {

enum class Verdict {
    Accepted,
    NotWritable, // a word outside the device's settings: illegal data address
    BadValue     // a value the device cannot take: illegal data value
};

// Judges a write of count words at address, given the registers as they would be after it.
Verdict check(const RegisterMap &after, int address, int count, const DeviceConfig &config);

} // namespace WriteRules
