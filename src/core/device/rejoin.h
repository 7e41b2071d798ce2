#pragma once

#include "device/requests.h"

#include <QString>

// A connected device that stopped answering, and how it is taken back once it answers again. A
// poll that fails after its retries does not lose the device; only a silence of lostAfterMs
// does (no valid reading for that long), or its port going away. The transmitter keeps no
// restart count or uptime, so a power cycle shows only as the unlock it forgot: a write refused
// as locked is unlocked and sent again (Requests::setAccessCode), and a device taken back is
// unlocked first.
namespace Rejoin {

// The stale time: a device without a valid reading for this long is lost.
constexpr int lostAfterMs = 3000;

enum class Outcome {
    Same,    // unlocked, and its serial number is the one it had: polling goes on
    Other,   // another transmitter answers there: it needs a connection sequence of its own
    NoAnswer // it did not take the unlock or give its serial number
};

// The unlock, then the serial number read and compared with serialNo.
Outcome check(Requests &device, quint16 accessCode, const QString &serialNo);

} // namespace Rejoin
