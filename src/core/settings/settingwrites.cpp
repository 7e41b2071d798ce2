#include "settings/settingwrites.h"

#include "model/constant.h"

#include <algorithm>

namespace SettingWrites {

namespace {

using WritableSettings::Setting;

// The write commands in the order they go out.
QVector<int> commandOrder(const QVector<Change> &changes)
{
    QVector<int> commands;
    for (const Change &change : changes)
        if (!commands.contains(change.setting->command))
            commands.append(change.setting->command);
    std::sort(commands.begin(), commands.end(), [](int a, int b) {
        const bool aMoves = a == Constant::modbusConnectApply;
        const bool bMoves = b == Constant::modbusConnectApply;
        return aMoves != bMoves ? bMoves : a < b;
    });
    return commands;
}

const Change *changeOf(const QVector<Change> &changes, const Setting *setting)
{
    for (const Change &change : changes)
        if (change.setting->key == setting->key)
            return &change;
    return nullptr;
}

} // namespace

Plan plan(const QVector<Change> &changes, const DeviceModel &device)
{
    Plan result;
    for (const int command : commandOrder(changes)) {
        Group group{command, {}, {}, {}, {}};
        for (const Setting &setting : WritableSettings::all()) {
            if (setting.command != command)
                continue;
            // Entries of a group that the product lacks are not sent (an output's range and
            // scales without analog outputs); they hold 0.
            while (group.data.size() <= setting.position)
                group.data.append(0);
            if (!WritableSettings::isOffered(setting, device))
                continue;
            group.members.append(&setting);
            if (const Change *change = changeOf(changes, &setting)) {
                group.data[setting.position] = change->value;
                group.given << setting.key + "=" + WritableSettings::text(setting, change->value, device);
                continue;
            }
            const WritableSettings::Held held = WritableSettings::held(setting, device);
            if (!held.value) {
                result.notHeld = QString("%1 %2, and the %3 write carries it too: give %1 a value as well")
                                     .arg(setting.key, held.problem, WriteCommand::settingWord(command));
                return result;
            }
            group.data[setting.position] = *held.value;
        }
        const auto writes = WriteCommand::writesOf(command, group.data, device.product, device.hasAnalogOutputs());
        if (!writes) {
            result.notCarried = QString("%1: beyond what the %2 write carries")
                                    .arg(group.given.join(", "), WriteCommand::settingWord(command));
            return result;
        }
        group.writes = *writes;
        result.groups.append(group);
    }
    return result;
}

bool onConfigurationPage(int command)
{
    return command <= Constant::alarmApply;
}

QStringList differences(const QVector<Group> &groups, const DeviceModel &readBack)
{
    QStringList found;
    for (const Group &group : groups)
        for (const Setting *setting : group.members) {
            const double written = group.data.at(setting->position);
            const WritableSettings::Held held = WritableSettings::held(*setting, readBack);
            if (!held.value || !WritableSettings::same(*setting, *held.value, written))
                found << QString("%1 reads back %2, not %3")
                             .arg(setting->key, WritableSettings::heldText(*setting, held, readBack),
                                  WritableSettings::text(*setting, written, readBack));
        }
    return found;
}

} // namespace SettingWrites
