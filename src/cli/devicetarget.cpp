#include "devicetarget.h"

#include "command.h"
#include "output.h"

DeviceTarget::DeviceTarget(const QString &command) : command(command) {}

void DeviceTarget::addOptions(QCommandLineParser &parser) const
{
    options.addTo(parser);
}

std::optional<int> DeviceTarget::take(const QCommandLineParser &parser)
{
    const auto device = options.take(parser, command);
    if (!device)
        return ExitStatus::usageError;
    info = *device;
    const auto lineOptions = options.lineOptions(parser, command);
    const auto code = lineOptions ? accessCode(command) : std::nullopt;
    if (!code)
        return ExitStatus::usageError;
    settingsLine = std::make_unique<SettingsLine>(*code);
    settingsLine->line().setOptions(*lineOptions);
    return std::nullopt;
}

QString DeviceTarget::name() const
{
    return deviceName(settingsLine ? settingsLine->info() : info);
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
