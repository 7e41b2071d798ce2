#pragma once

#include "model/devicemodel.h"

// A device model as the connection sequence reads it, for the tests of the writable settings:
// each setting holds a value of its own, none the default, and each quantity code is one the
// product lists (the last of its list where it has fewer than asked).
namespace DeviceFixture {

DeviceModel model(int type, int mode = 2, bool relay = true);

} // namespace DeviceFixture
