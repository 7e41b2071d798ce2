#include "serialline.h"

#include "linesettings.h"

SerialLine::SerialLine() : transaction(port) {}

bool SerialLine::open(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    LineSettings::apply(port, info);
    return port.open(QIODevice::ReadWrite);
}

void SerialLine::close()
{
    port.close();
}
