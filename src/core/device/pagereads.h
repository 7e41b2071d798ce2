#pragma once

#include "device/requests.h"
#include "model/devicemodel.h"

#include <optional>

// The reads of the settings pages, once for the connection sequence and the polling worker's
// page reads alike: each register in its order, decoded into the page's typed value. A word
// read that fails ends the read with nothing; a float read that fails leaves its value unread
// and the read goes on.
namespace PageReads {

struct Channels
{
    quint16 ch1Quantity;
    quint16 ch2Quantity;
};
// ch1_phyQuantity, then ch2_phyQuantity.
std::optional<Channels> channels(Requests &device);

// displayMode, phyUnit, the four offset words; the three words at address485 with modbus; with
// alarm, two words at quantity, two at delay and the two floats (CDAB) at setpoint.
std::optional<ConfigurationValues> configuration(Requests &device, bool modbus, bool alarm);

// What the Display page reads after the channels: with analog outputs the range words of both
// channels, then their scales (CDAB); then out3Type and ch1_responseLevel. The channel codes of
// the value are left as they are.
bool outputs(Requests &device, bool analog, DisplayValues &values);
// The channels, then the outputs.
std::optional<DisplayValues> display(Requests &device, bool analog);

} // namespace PageReads
