#pragma once

#include "command.h"

// ruvi-cli config save / apply: a transmitter's writable settings to a JSON profile, and a
// profile onto a transmitter.
Command configCommand();
