#pragma once

#include "model/devicemodel.h"
#include "settings/writablesettings.h"
#include "settings/writecommand.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// New values for some writable settings, turned into the write commands that carry them. A
// write command writes a whole group (the alarm's six values, an output's four): the settings
// of a group that do not change go as the device holds them, exactly, and a group with one that
// is not held exactly (not read, not a number, beyond its names) is not written at all.
namespace SettingWrites {

struct Change
{
    const WritableSettings::Setting *setting;
    double value;
};

// One write command with its data list, as an Apply button would queue it.
struct Group
{
    int command;
    QList<double> data;
    // The command's settings that the device offers, in data-list order.
    QVector<const WritableSettings::Setting *> members;
    QStringList given; // the changes it carries, "alarm_setpoint=30"
    QVector<WriteCommand::Write> writes;
};

struct Plan
{
    // In the order they go out; the Modbus settings last, since the device answers at its new
    // address and line after them.
    QVector<Group> groups;
    QString notHeld;    // why a group cannot keep a setting as the device holds it
    QString notCarried; // which values no write command carries

    bool ok() const { return notHeld.isEmpty() && notCarried.isEmpty(); }
};

// The changes must be settings the device offers, each at most once.
Plan plan(const QVector<Change> &changes, const DeviceModel &device);

// Whether a write command's settings are on the Configuration page (else on the Display page).
bool onConfigurationPage(int command);

// The settings of the groups that the device, read again, holds otherwise than written:
// "alarm_setpoint reads back 29.5, not 30".
QStringList differences(const QVector<Group> &groups, const DeviceModel &readBack);

} // namespace SettingWrites
