#pragma once

#include <QSerialPort>

// How long characters take on a serial line: the one rule for the line's silences, the scan's
// waits and the simulator's timing.
namespace CharacterTime {

// The bits of one character: a start bit, 8 data bits, a parity bit when the frame has one, and
// its stop bits.
int bitsPerCharacter(QSerialPort::Parity parity, int stopBits);
// The Modbus inter-frame silence at a baud rate: 3.5 characters of 11 bits (the standard counts
// every character so, whatever the frame), 1750 us above 19200 baud; rounded up to whole
// microseconds.
int silenceMicroseconds(int baudRate);
// How long bytes characters of bitsPerCharacter bits take at baudRate, in whole milliseconds
// rounded up; 0 without a baud rate.
int lineMs(int bytes, int bitsPerCharacter, int baudRate);

} // namespace CharacterTime
