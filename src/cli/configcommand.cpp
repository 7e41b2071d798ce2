#include "configcommand.h"

#include "devicetarget.h"
#include "exitstatus.h"
#include "output.h"
#include "settings/profile.h"
#include "settings/settingwrites.h"

#include <QDateTime>

namespace {

QString help()
{
    return "Usage: ruvi-cli config save --port PATH --id N [--baud RATE] [--frame F] FILE\n"
           "       ruvi-cli config apply --port PATH --id N [--baud RATE] [--frame F] FILE [--dry-run]\n"
           "                             [--with-modbus]\n\n"
           "Configuration profiles: one transmitter's writable settings in a JSON file, to give other\n"
           "transmitters the same ones.\n\n"
           "save   reads every writable setting of the device (the keys of 'ruvi-cli set --help') and\n"
           "       writes them to FILE, with the device's model, serial number, firmware, product type\n"
           "       and mode for the reader. Reading writes nothing to the device. A setting that was\n"
           "       not read, or that the device holds beyond the values it takes, is named and nothing\n"
           "       is saved.\n"
           "apply  reads the device, prints each setting of FILE that the device holds otherwise as\n"
           "       KEY: DEVICE VALUE -> PROFILE VALUE, writes those (each group whole) and reads them\n"
           "       back. A profile fits a device when the device has each of its settings and takes\n"
           "       each of its values, whatever product type it was saved from; otherwise nothing is\n"
           "       written and each setting that does not fit is named. Settings the profile lacks\n"
           "       stay as they are.\n\n"
           "Options:\n" +
           DeviceOptions::help() +
           "  --dry-run      apply: print the differences and write nothing (not even the unlock)\n"
           "  --with-modbus  apply: also the profile's modbus_id, baud and frame; without it the\n"
           "                 device keeps its own (and the profile fits a device without them)\n"
           "  -h, --help     this text\n\n"
           "Example, commissioning a batch:\n"
           "  ruvi-cli config save --port /dev/ttyUSB0 --id 1 site.json\n"
           "  ruvi-cli config apply --port /dev/ttyUSB0 --id 1 site.json    # for each new transmitter\n\n"
           "Exit status: 0 when the profile was saved, or applied and read back as in it; 1 when the\n"
           "port cannot be opened, the device does not answer, refuses a write or reads back\n"
           "otherwise, a setting was not read, or FILE cannot be written (the message names the\n"
           "device and why); 2 for a usage error, a malformed profile or one that does not fit the\n"
           "device (nothing is written then).";
}

int save(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    DeviceTarget target("config save");
    target.addOptions(parser);
    if (const auto status = parseArguments(parser, command, arguments, true))
        return *status;
    if (parser.positionalArguments().size() != 1)
        return usageError("config save", "one FILE is wanted");
    const QString path = parser.positionalArguments().first();
    if (const auto status = target.take(parser))
        return *status;

    const auto device = target.open();
    if (!device)
        return ExitStatus::deviceFailure;
    QString error;
    const auto profile = Profile::of(*device,
                                     QString("Saved by ruvi-cli config save from %1 on %2")
                                         .arg(target.name(), QDateTime::currentDateTime().toString(Qt::ISODate)),
                                     &error);
    if (!profile)
        return target.failure(error + "; nothing saved");
    if (!Profile::save(path, *profile, &error)) {
        Output::message(QString("ruvi-cli config save: %1").arg(error));
        return ExitStatus::deviceFailure;
    }
    Output::message(QString("Saved %1 settings of %2 to %3")
                        .arg(profile->value("settings").toObject().size())
                        .arg(target.name(), path));
    return ExitStatus::success;
}

int apply(const Command &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    DeviceTarget target("config apply");
    target.addOptions(parser);
    const QCommandLineOption dryRun("dry-run");
    const QCommandLineOption withModbus("with-modbus");
    parser.addOptions({dryRun, withModbus});
    if (const auto status = parseArguments(parser, command, arguments, true))
        return *status;
    if (parser.positionalArguments().size() != 1)
        return usageError("config apply", "one FILE is wanted");
    QString error;
    const auto profile = Profile::load(parser.positionalArguments().first(), &error);
    if (!profile)
        return usageError("config apply", error);
    if (const auto status = target.take(parser))
        return *status;

    // Without --with-modbus the device stays where it answers now, whatever it offers.
    const Profile::Split split = Profile::splitOffLineSettings(*profile);
    const Profile::Contents &applied = parser.isSet(withModbus) ? *profile : split.staying;

    auto device = target.open();
    if (!device)
        return ExitStatus::deviceFailure;
    const auto differences = Profile::differences(applied, *device, &error);
    if (!differences)
        return target.failure("the profile does not fit: " + error + "; nothing written", ExitStatus::usageError);
    const auto savedFrom = Profile::productType(*profile);
    if (savedFrom && *savedFrom != device->identity.prodType)
        Output::message(QString("The profile was saved from a product type %1 transmitter, this is type %2; "
                                "each of its settings fits.")
                            .arg(*savedFrom)
                            .arg(device->identity.prodType));

    if (const auto moves =
            parser.isSet(withModbus) ? std::nullopt : Profile::differences(split.moving, *device, &error))
        for (const Profile::Difference &difference : *moves)
            Output::message(Profile::text(difference, *device) + " (kept; --with-modbus applies it)");

    QVector<SettingWrites::Change> changes;
    QStringList lines;
    for (const Profile::Difference &difference : *differences) {
        lines << Profile::text(difference, *device);
        changes.append({difference.setting, difference.value});
    }
    if (changes.isEmpty()) {
        Output::message(QString("%1 holds the profile's settings already; nothing written").arg(target.name()));
        return ExitStatus::success;
    }
    return target.write(changes, lines, *device, parser.isSet(dryRun));
}

int run(const QStringList &arguments)
{
    const Command command = configCommand();
    const QString action = arguments.value(0);
    if (action == "save")
        return save(command, arguments.mid(1));
    if (action == "apply")
        return apply(command, arguments.mid(1));
    if (action == "-h" || action == "--help") {
        Output::result(help());
        return ExitStatus::success;
    }
    return usageError(command.name, action.isEmpty() ? QString("save or apply is wanted")
                                                     : QString("\"%1\" is neither save nor apply").arg(action));
}

} // namespace

Command configCommand()
{
    return {"config", "save a transmitter's settings to a profile, apply one", help, run};
}
