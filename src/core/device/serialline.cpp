#include "device/serialline.h"

#include "line/linesettings.h"

SerialLine::SerialLine() = default;

bool SerialLine::open(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    LineSettings::apply(serialPort, info);
    return serialPort.open(QIODevice::ReadWrite);
}

void SerialLine::close()
{
    serialPort.close();
}

bool SerialLine::setLine(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    ConnectInfo named = info;
    named.portName = serialPort.portName();
    LineSettings::apply(serialPort, named);
    return true;
}
