#include "line/charactertime.h"

namespace CharacterTime {

namespace {
constexpr int dataBits = 8;
}

int bitsPerCharacter(QSerialPort::Parity parity, int stopBits)
{
    return 1 + dataBits + (parity == QSerialPort::NoParity ? 0 : 1) + stopBits;
}

int silenceMicroseconds(int baudRate)
{
    if (baudRate > 19200 || baudRate <= 0)
        return 1750;
    const qint64 bits = bitsPerCharacter(QSerialPort::EvenParity, 1);
    return int((35LL * bits * 1000000 + 10LL * baudRate - 1) / (10LL * baudRate));
}

int lineMs(int bytes, int bitsPerCharacter, int baudRate)
{
    if (baudRate <= 0)
        return 0;
    const qint64 bitMs = qint64(bytes) * bitsPerCharacter * 1000;
    return int((bitMs + baudRate - 1) / baudRate);
}

} // namespace CharacterTime
