#pragma once

#include "line/connectinfo.h"

#include <QString>

// A Modbus connect Apply over a line whose serial settings are the server's (tcp://,
// modbus-tcp://): the program changes the transmitter, never the server. What to warn of when
// the baud rate or frame changes, so that the server's line is changed too; empty otherwise.
QString serverLineWarning(const ConnectInfo &from, const ConnectInfo &to);
