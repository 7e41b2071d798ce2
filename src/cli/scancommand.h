#pragma once

#include "command.h"

// ruvi-cli scan: the Device Scan's whole search of a line, its finds as lines or JSON.
Command scanCommand();
