#pragma once

#include "settings/profile.h"
#include "settings/settingsline.h"

#include <QString>
#include <QStringList>

// One profile for several transmitters, a device at a time on a line the caller holds: what each
// holds otherwise, then the writes of a single Apply (checked, read back) to each. The Modbus ID
// and line settings of the profile stay as the devices have them: they would move a device off
// the line it is watched on.
namespace BatchApply {

// A device against the profile, read afresh.
struct Check
{
    QStringList differences; // "unit: Metric -> Imperial"; none: nothing to change
    QString problem;         // why nothing would be written (no reply, the profile does not fit)
};
Check check(SettingsLine &device, const Profile::Contents &profile);

struct Outcome
{
    enum class Kind { Applied, Unchanged, Failed };
    Kind kind = Kind::Failed;
    QStringList written; // the setting words of the groups the device took
    QString problem;     // for Failed: what went wrong, naming the setting
};
// Reads the device again, writes what it holds otherwise than the profile and reads it back.
Outcome apply(SettingsLine &device, const Profile::Contents &profile);

} // namespace BatchApply
