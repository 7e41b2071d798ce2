#pragma once

#include "deviceconfig.h"
#include "registermap.h"

// The register contents a transmitter leaves the factory with, for its product type and mode:
// identity texts, line settings, outputs, alarm, the analog and sensor calibration blocks and
// the dates. Texts, ability and date left empty in the config get the type's defaults. The live
// registers (output1 and the measurement block) are filled by the device as it runs.
RegisterMap factoryRegisters(const DeviceConfig &config);
