#include "settings/batchapply.h"

#include "settings/settingwrites.h"

namespace BatchApply {

namespace {

// The device as it is now and the changes the profile asks of it; a problem instead when there
// is neither.
struct Plan
{
    std::optional<DeviceModel> device;
    QVector<Profile::Difference> differences;
    QString problem;
};

Plan plan(SettingsLine &line, const Profile::Contents &profile)
{
    Plan plan;
    plan.device = line.readDevice(&plan.problem);
    if (!plan.device)
        return plan;
    QString error;
    const auto differences = Profile::differences(Profile::splitOffLineSettings(profile).staying, *plan.device, &error);
    if (!differences) {
        plan.device.reset();
        plan.problem = "the profile does not fit: " + error;
        return plan;
    }
    plan.differences = *differences;
    return plan;
}

} // namespace

Check check(SettingsLine &device, const Profile::Contents &profile)
{
    const Plan found = plan(device, profile);
    Check check;
    check.problem = found.problem;
    for (const Profile::Difference &difference : found.differences)
        check.differences << Profile::text(difference, *found.device);
    return check;
}

Outcome apply(SettingsLine &device, const Profile::Contents &profile)
{
    Plan found = plan(device, profile);
    Outcome outcome;
    if (!found.device) {
        outcome.problem = found.problem;
        return outcome;
    }
    if (found.differences.isEmpty()) {
        outcome.kind = Outcome::Kind::Unchanged;
        return outcome;
    }
    QVector<SettingWrites::Change> changes;
    for (const Profile::Difference &difference : found.differences)
        changes.append({difference.setting, difference.value});
    const SettingWrites::Plan writes = SettingWrites::plan(changes, *found.device);
    if (!writes.ok()) {
        outcome.problem = writes.notHeld + writes.notCarried;
        return outcome;
    }
    const SettingsLine::Outcome written = device.write(writes.groups, *found.device);
    outcome.written = written.written;
    if (written.status == SettingsLine::Outcome::Status::Done)
        outcome.kind = Outcome::Kind::Applied;
    else
        outcome.problem = written.message;
    return outcome;
}

} // namespace BatchApply
