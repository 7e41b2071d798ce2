#include "setcommand.h"

#include "devicetarget.h"
#include "exitstatus.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "settings/settingwrites.h"
#include "settings/writablesettings.h"

#include <QSet>

namespace {

QString help()
{
    return "Usage: ruvi-cli set --port PATH --id N [--baud RATE] [--frame F] KEY=VALUE...\n\n"
           "Changes settings of one transmitter as the window's Apply buttons do, then reads them back.\n"
           "A setting is written with the others of its group (the alarm's six, an output's four, the\n"
           "Modbus ID with baud and frame), those as the device holds them; when one of them was not\n"
           "read, the group is not written until it is given too. Prints each setting given as\n"
           "KEY: DEVICE VALUE -> NEW VALUE.\n\n"
           "Settings:\n"
           "  display_mode       Large, Standard, 3-Line\n"
           "  unit               Metric, Imperial\n"
           "  temp_offset        the temperature offset, at most two decimals (e.g. -1.5)\n"
           "  rh_offset          the humidity offset, at most two decimals\n"
           "  alarm_quantity     a quantity of the product: Temp (T), RelHum (RH), DPTemp (Td), ...\n"
           "  alarm_activation   Increasing(Hi), Decreasing(Lo)\n"
           "  alarm_setpoint     a number\n"
           "  alarm_hysteresis   a number\n"
           "  alarm_delay        seconds, 0 to 3600\n"
           "  alarm_latch        Off, On\n"
           "  out1_quantity      OUT1's (and display line 1's) quantity\n"
           "  out1_range         " +
           Constant::rangeNames(Constant::curr).join(", ") + " (current outputs); " +
           Constant::rangeNames(Constant::volt).join(", ") +
           " (voltage)\n"
           "  out1_high_scale    a number\n"
           "  out1_low_scale     a number\n"
           "  out2_quantity, out2_range, out2_high_scale, out2_low_scale: the same for OUT2\n"
           "  line3_quantity     display line 3's quantity\n"
           "  filter             Off, Light, Middle, Heavy\n"
           "  modbus_id          " +
           DeviceId::range() +
           "\n"
           "  baud               9600, 19200, 38400, 57600, 115200\n"
           "  frame              N81, N82, E81, E82, O81, O82\n"
           "Names may be given in any case and without spaces (0~10V); a quantity also by its short\n"
           "name (T, RH, Td) and a choice by its index from 0. Numbers are written with a point.\n"
           "After a change of modbus_id, baud or frame the device answers at the new ones; connect\n"
           "to it with them.\n\n"
           "Options:\n" +
           DeviceOptions::help() +
           "  -h, --help     this text\n\n"
           "Example:\n"
           "  ruvi-cli set --port /dev/ttyUSB0 --id 1 alarm_setpoint=30 alarm_hysteresis=2 unit=Imperial\n\n"
           "Exit status: 0 when every setting was written and reads back as given; 1 when the port\n"
           "cannot be opened, the device does not answer, refuses a write or reads back otherwise, or\n"
           "a setting its group needs was not read (the message names the device and the setting);\n"
           "2 for a usage error: an unknown key, or a value the setting or this device does not take.";
}

int run(const QStringList &arguments)
{
    const Command command = setCommand();
    QCommandLineParser parser;
    DeviceTarget target(command.name);
    target.addOptions(parser);
    if (const auto status = parseArguments(parser, command, arguments, true))
        return *status;
    const QStringList assignments = parser.positionalArguments();
    if (assignments.isEmpty())
        return usageError(command.name, "no KEY=VALUE given");
    QVector<QPair<const WritableSettings::Setting *, QString>> given;
    QSet<QString> keys;
    for (const QString &assignment : assignments) {
        const int equals = assignment.indexOf('=');
        const QString key = assignment.left(equals);
        const WritableSettings::Setting *setting = equals > 0 ? WritableSettings::find(key) : nullptr;
        if (equals <= 0)
            return usageError(command.name, QString("\"%1\" is not KEY=VALUE").arg(assignment));
        if (!setting)
            return usageError(
                command.name,
                QString("unknown setting \"%1\"; the settings are %2").arg(key, WritableSettings::keyList()));
        if (keys.contains(key))
            return usageError(command.name, QString("%1 is given twice").arg(key));
        keys.insert(key);
        given.append({setting, assignment.mid(equals + 1)});
    }
    if (const auto status = target.take(parser))
        return *status;

    auto device = target.open();
    if (!device)
        return ExitStatus::deviceFailure;
    QVector<SettingWrites::Change> changes;
    QStringList lines;
    for (const auto &[setting, text] : given) {
        if (!WritableSettings::isOffered(*setting, *device))
            return target.failure(QString("%1: the device %2").arg(setting->key, WritableSettings::lackText(*setting)),
                                  ExitStatus::usageError);
        QString error;
        const auto value = WritableSettings::parse(*setting, text, *device, &error);
        if (!value)
            return target.failure(error, ExitStatus::usageError);
        changes.append({setting, *value});
        lines << QString("%1: %2 -> %3")
                     .arg(setting->key,
                          WritableSettings::heldText(*setting, WritableSettings::held(*setting, *device), *device),
                          WritableSettings::text(*setting, *value, *device));
    }
    return target.write(changes, lines, *device);
}

} // namespace

Command setCommand()
{
    return {"set", "change settings of a transmitter", help, run};
}
