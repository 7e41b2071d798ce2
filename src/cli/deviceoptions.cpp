#include "deviceoptions.h"

#include "clioptions.h"
#include "command.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "model/deviceid.h"

void DeviceOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({port, id, baud, frame});
    line.addTo(parser);
}

std::optional<ConnectInfo> DeviceOptions::take(const QCommandLineParser &parser, const QString &command) const
{
    ConnectInfo device;
    QString error;
    const auto line = CliOptions::parseLine(parser.value(port), &error);
    if (!line) {
        usageError(command, error);
        return std::nullopt;
    }
    device.portName = line->text();
    if (!parser.isSet(id)) {
        usageError(command, "--id N is required");
        return std::nullopt;
    }
    const auto idValue = CliOptions::parseId(parser.value(id), &error);
    const auto baudIndex = idValue ? CliOptions::parseBaudRate(parser.value(baud), &error) : std::nullopt;
    const auto frameIndex = baudIndex ? CliOptions::parseFrame(parser.value(frame), &error) : std::nullopt;
    if (!frameIndex) {
        usageError(command, error);
        return std::nullopt;
    }
    device.id = *idValue;
    device.baudRateIndex = *baudIndex;
    device.dataFrameIndex = *frameIndex;
    return device;
}

QString DeviceOptions::help()
{
    return "  --port LINE    the serial port, e.g. /dev/ttyUSB0, or a line behind a gateway:\n"
           "                 tcp://HOST:PORT, rfc2217://HOST:PORT, modbus-tcp://HOST[:PORT]\n"
           "  --id N         the transmitter's device ID, " +
           DeviceId::range() + "\n" +
           "  --baud RATE    its baud rate: 9600 (the default), 19200, 38400, 57600 or 115200\n"
           "  --frame F      its data frame: N81 (the default), N82, E81, E82, O81, O82 or 0 to 5\n" +
           LineFlags::help();
}

std::optional<quint16> accessCode(const QString &command)
{
    QString error;
    const auto code = AccessCode::fromEnvironment(&error);
    if (!code)
        usageError(command, error);
    return code;
}

QString lineName(const ConnectInfo &device)
{
    return QString("%1 %2")
        .arg(Constant::baudRate.value(device.baudRateIndex))
        .arg(CliOptions::frameName(device.dataFrameIndex));
}

QString deviceName(const ConnectInfo &device)
{
    return QString("device %1 on %2 (%3)").arg(device.id).arg(device.portName, lineName(device));
}
