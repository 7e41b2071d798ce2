#pragma once

#include "command.h"

// ruvi-cli log: several transmitters on one line, polled in turn until stopped, to CSV files
// and an MQTT broker.
Command logCommand();
