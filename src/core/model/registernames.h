#pragma once

#include <QString>

// The register map's names as Constant spells them ("tempFloat" for 1024), for showing frames.
namespace RegisterNames {

// The name of the register at a byte address; empty when none starts there.
QString nameAt(int address);

} // namespace RegisterNames
