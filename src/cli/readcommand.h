#pragma once

#include "command.h"

// ruvi-cli read: one transmitter's live readings, as text, JSON or CSV.
Command readCommand();
