#include "device/serialline.h"

#include "line/linename.h"
#include "line/linesettings.h"
#include "line/porterror.h"

#include <QCoreApplication>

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
    if (name->isNetwork() && name->kind != LineName::Kind::RtuOverTcp) {
        networkFailure =
            QCoreApplication::translate("PortError", "only tcp:// lines are served over the network so far.");
        return false;
    }
    if (name->isNetwork()) {
        bytes.link = &tcpBytes;
        return tcpBytes.open(*name, info, connectTimeoutMs, &networkFailure);
    }
    bytes.link = &serialBytes;
    LineSettings::apply(serialPort, info);
    return LineSettings::open(serialPort);
}

QString SerialLine::openFailure() const
{
    return bytes.link == &tcpBytes || !networkFailure.isEmpty() ? networkFailure : PortError::openFailure(serialPort);
}

void SerialLine::close()
{
    serialPort.close();
    tcpBytes.close();
}

bool SerialLine::setLine(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    tcpBytes.setLine(info);
    inForce.baudRateIndex = info.baudRateIndex;
    inForce.dataFrameIndex = info.dataFrameIndex;
    ConnectInfo named = info;
    named.portName = serialPort.portName();
    LineSettings::apply(serialPort, named);
    return true;
}
