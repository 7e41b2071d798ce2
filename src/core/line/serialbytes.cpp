#include "line/serialbytes.h"

void SerialBytes::discardInput()
{
    // The driver's buffer first, then what Qt has already read from it.
    port.clear(QSerialPort::Input);
    port.readAll();
}
