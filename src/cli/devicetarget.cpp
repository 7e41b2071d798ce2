#include "devicetarget.h"

#include "accesscode.h"
#include "clioptions.h"
#include "command.h"
#include "constant.h"
#include "output.h"

DeviceTarget::DeviceTarget(const QString &command) : command(command) {}

void DeviceTarget::addOptions(QCommandLineParser &parser) const
{
    parser.addOptions({port, id, baud, frame});
}

QString DeviceTarget::optionsHelp()
{
    return "  --port PATH  the serial port, e.g. /dev/ttyUSB0\n"
           "  --id N       the transmitter's device ID, 1 to 247\n"
           "  --baud RATE  its baud rate: 9600 (the default), 19200, 38400, 57600 or 115200\n"
           "  --frame F    its data frame: N81 (the default), N82, E81, E82, O81, O82 or 0 to 5\n";
}

std::optional<int> DeviceTarget::take(const QCommandLineParser &parser)
{
    info.portName = parser.value(port);
    if (info.portName.isEmpty())
        return usageError(command, "--port PATH is required");
    if (!parser.isSet(id))
        return usageError(command, "--id N is required");
    QString error;
    const auto deviceId = CliOptions::parseId(parser.value(id), &error);
    const auto baudIndex = deviceId ? CliOptions::parseBaudRate(parser.value(baud), &error) : std::nullopt;
    const auto frameIndex = baudIndex ? CliOptions::parseFrame(parser.value(frame), &error) : std::nullopt;
    if (!frameIndex)
        return usageError(command, error);
    info.id = *deviceId;
    info.baudRateIndex = *baudIndex;
    info.dataFrameIndex = *frameIndex;
    const auto accessCode = AccessCode::fromEnvironment(&error);
    if (!accessCode)
        return usageError(command, error);
    settingsLine = std::make_unique<SettingsLine>(*accessCode);
    return std::nullopt;
}

QString DeviceTarget::name() const
{
    const ConnectInfo &now = settingsLine ? settingsLine->info() : info;
    return QString("device %1 on %2 (%3 %4)")
        .arg(now.id)
        .arg(now.portName)
        .arg(Constant::baudRate.value(now.baudRateIndex))
        .arg(CliOptions::frameName(now.dataFrameIndex));
}

std::optional<DeviceModel> DeviceTarget::open()
{
    QString error;
    if (!settingsLine->open(info, &error)) {
        Output::message(QString("ruvi-cli %1: %2").arg(command, error));
        return std::nullopt;
    }
    const auto device = settingsLine->readDevice(&error);
    if (!device)
        failure(error);
    return device;
}

int DeviceTarget::failure(const QString &message, int status) const
{
    Output::message(QString("ruvi-cli %1: %2: %3").arg(command, name(), message));
    return status;
}

int DeviceTarget::write(const QVector<SettingWrites::Change> &changes, const QStringList &shown, DeviceModel &device,
                        bool dryRun)
{
    const SettingWrites::Plan plan = SettingWrites::plan(changes, device);
    if (!plan.notCarried.isEmpty())
        return failure(plan.notCarried, ExitStatus::usageError);
    if (!plan.notHeld.isEmpty())
        return failure(plan.notHeld + "; nothing written");
    for (const QString &line : shown)
        Output::result(line);
    if (dryRun) {
        Output::message("Dry run: nothing written");
        return ExitStatus::success;
    }
    const SettingsLine::Outcome outcome = settingsLine->write(plan.groups, device);
    const QString written = outcome.written.isEmpty() ? QString() : "; written: " + outcome.written.join(", ");
    if (outcome.status != SettingsLine::Outcome::Status::Done)
        return failure(outcome.message + written);
    Output::message(QString("Written to %1 and read back as written: %2").arg(name(), outcome.written.join(", ")));
    return ExitStatus::success;
}
