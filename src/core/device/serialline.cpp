#include "device/serialline.h"

#include "line/linename.h"
#include "line/linesettings.h"
#include "line/porterror.h"

SerialLine::SerialLine() = default;

namespace {

// Long enough for a server across a plant's network, short enough to tell the user soon.
constexpr int connectTimeoutMs = 3000;

} // namespace

bool SerialLine::open(const ConnectInfo &info)
{
    close();
    inForce = info;
    networkFailure.clear();
    const auto name = LineName::parse(info.portName, &networkFailure);
    if (!LineSettings::isValid(info) || !name)
        return false;
    modbusLine.setFraming(name->kind == LineName::Kind::ModbusTcp ? Framing::Mbap : Framing::Rtu);
    switch (name->kind) {
    case LineName::Kind::Serial:
        break;
    case LineName::Kind::Rfc2217:
        bytes.link = &rfc2217Bytes;
        return rfc2217Bytes.open(*name, info, connectTimeoutMs, &networkFailure);
    case LineName::Kind::RtuOverTcp:
    case LineName::Kind::ModbusTcp:
        bytes.link = &tcpBytes;
        return tcpBytes.open(*name, info, connectTimeoutMs, &networkFailure);
    }
    bytes.link = &serialBytes;
    LineSettings::apply(serialPort, info);
    return LineSettings::open(serialPort);
}

QString SerialLine::openFailure() const
{
    return isNetwork() || !networkFailure.isEmpty() ? networkFailure : PortError::openFailure(serialPort);
}

void SerialLine::close()
{
    serialPort.close();
    tcpBytes.close();
    rfc2217Bytes.close();
}

bool SerialLine::setLine(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    inForce.baudRateIndex = info.baudRateIndex;
    inForce.dataFrameIndex = info.dataFrameIndex;
    tcpBytes.setLine(info);
    rfc2217Bytes.setLine(info);
    ConnectInfo named = info;
    named.portName = serialPort.portName();
    LineSettings::apply(serialPort, named);
    return true;
}
