#include "settings/settingsline.h"

#include "device/pagereads.h"
#include "line/porterror.h"
#include "model/constant.h"

namespace {

const QString noReply = "no reply from the device";

// The pages asked for into device, which keeps them as they were when a read gets no reply.
bool readInto(Requests &requests, DeviceModel &device, bool configurationPage, bool displayPage)
{
    std::optional<ConfigurationValues> configuration = device.configuration;
    if (configurationPage)
        configuration = PageReads::configuration(requests, device.hasModbusSettings(), device.hasAlarm());
    std::optional<DisplayValues> display = device.display;
    if (configuration && displayPage)
        display = PageReads::display(requests, device.hasAnalogOutputs());
    if (!configuration || !display)
        return false;
    device.configuration = *configuration;
    device.display = *display;
    return true;
}

} // namespace

SettingsLine::SettingsLine(quint16 accessCode, const RequestTimings &timings)
    : client(LineClient::Priority::First), accessCode(accessCode), timings(timings)
{
}

SettingsLine::SettingsLine(const ConnectInfo &info, quint16 accessCode, const RequestTimings &timings)
    : client(LineClient::Priority::Shared), current(info), accessCode(accessCode), timings(timings)
{
}

bool SettingsLine::open(const ConnectInfo &info, QString *error)
{
    current = info;
    QString why;
    if (client.run(info, {}, &why))
        return true;
    *error = PortError::cantOpen(info.portName, why);
    return false;
}

void SettingsLine::close()
{
    client.leave();
}

bool SettingsLine::onLine(const std::function<void(Requests &)> &body, QString *why)
{
    return client.run(
        current,
        [&](ModbusLine &line) {
            Requests requests(line, current.id, timings);
            // A device that locks itself while the groups go out is unlocked again for the write.
            requests.setAccessCode(accessCode);
            body(requests);
        },
        why);
}

std::optional<DeviceModel> SettingsLine::readDevice(QString *error)
{
    std::optional<DeviceModel> model;
    onLine([&](Requests &device) { model = ConnectionSequence::readDevice(device); });
    if (!model)
        *error = noReply;
    return model;
}

bool SettingsLine::readPages(DeviceModel &device, QString *error)
{
    bool read = false;
    onLine([&](Requests &requests) { read = readInto(requests, device, true, true); });
    if (read)
        return true;
    *error = noReply;
    return false;
}

SettingsLine::Outcome SettingsLine::write(const QVector<SettingWrites::Group> &groups, DeviceModel &device)
{
    using Status = Outcome::Status;
    Outcome outcome;
    bool unlocked = false;
    bool configurationPage = false;
    bool displayPage = false;
    int taken = 0;
    std::optional<bool> readBack;
    // One group on the line up to a Modbus settings change, after which the device answers at its
    // new address and line: the rest goes in a group there.
    const auto writeOn = [&](Requests &requests) {
        if (!unlocked && !(unlocked = requests.unlock(accessCode))) {
            outcome.status = Status::NotUnlocked;
            outcome.message = "the device did not take the unlock (is RUVI_ACCESS_CODE its access code?)";
            return;
        }
        for (; taken < groups.size(); ++taken) {
            const SettingWrites::Group &group = groups.at(taken);
            const QString word = WriteCommand::settingWord(group.command);
            if (!WriteCommand::carryOut(requests, group.writes)) {
                outcome.status = Status::Refused;
                outcome.message = QString("the device refused the %1 write (%2): %3")
                                      .arg(word, group.given.join(", "),
                                           requests.lastFailure() ? requests.lastFailure()->refusal() : QString());
                return;
            }
            outcome.written << word;
            (SettingWrites::onConfigurationPage(group.command) ? configurationPage : displayPage) = true;
            if (group.command == Constant::modbusConnectApply) {
                current.id = int(group.data.at(0));
                current.baudRateIndex = int(group.data.at(1));
                current.dataFrameIndex = int(group.data.at(2));
                ++taken;
                return;
            }
        }
        readBack = readInto(requests, device, configurationPage, displayPage);
    };
    while (outcome.status == Status::Done && !readBack) {
        QString why;
        if (!onLine(writeOn, &why)) {
            outcome.status = Status::NotReadBack;
            outcome.message = PortError::cantOpen(current.portName, why);
        }
    }
    if (outcome.status != Status::Done)
        return outcome;
    if (!*readBack) {
        outcome.status = Status::NotReadBack;
        outcome.message = "no reply when the settings were read back";
        return outcome;
    }
    outcome.differing = SettingWrites::differences(groups, device);
    if (!outcome.differing.isEmpty()) {
        outcome.status = Status::Different;
        outcome.message = "read back otherwise than written: " + outcome.differing.join("; ");
    }
    return outcome;
}
