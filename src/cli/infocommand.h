#pragma once

#include "command.h"

// ruvi-cli info: what the connection sequence reads of one transmitter, decoded.
Command infoCommand();
