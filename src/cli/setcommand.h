#pragma once

#include "command.h"

// ruvi-cli set: writable settings of one transmitter changed by key, then read back.
Command setCommand();
