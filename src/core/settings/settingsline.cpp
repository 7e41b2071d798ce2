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
    : ownLine(std::make_unique<SerialLine>()), serialLine(ownLine.get()), accessCode(accessCode), timings(timings)
{
}

SettingsLine::SettingsLine(SerialLine &shared, const ConnectInfo &info, quint16 accessCode,
                           const RequestTimings &timings)
    : serialLine(&shared), current(info), accessCode(accessCode), timings(timings)
{
    shared.setLine(info);
}

bool SettingsLine::open(const ConnectInfo &info, QString *error)
{
    current = info;
    if (serialLine->open(info))
        return true;
    *error = PortError::cantOpen(info.portName, serialLine->openFailure());
    return false;
}

void SettingsLine::close()
{
    serialLine->close();
}

std::optional<DeviceModel> SettingsLine::readDevice(QString *error)
{
    Requests device = requests();
    const auto model = ConnectionSequence::readDevice(device);
    if (!model)
        *error = noReply;
    return model;
}

bool SettingsLine::readPages(DeviceModel &device, QString *error)
{
    Requests requests = this->requests();
    if (readInto(requests, device, true, true))
        return true;
    *error = noReply;
    return false;
}

SettingsLine::Outcome SettingsLine::write(const QVector<SettingWrites::Group> &groups, DeviceModel &device)
{
    using Status = Outcome::Status;
    Outcome outcome;
    Requests requests = this->requests();
    if (!requests.unlock(accessCode)) {
        outcome.status = Status::NotUnlocked;
        outcome.message = "the device did not take the unlock (is RUVI_ACCESS_CODE its access code?)";
        return outcome;
    }
    bool configurationPage = false;
    bool displayPage = false;
    for (const SettingWrites::Group &group : groups) {
        const QString word = WriteCommand::settingWord(group.command);
        if (!WriteCommand::carryOut(requests, group.writes)) {
            outcome.status = Status::Refused;
            outcome.message = QString("the device refused the %1 write (%2)").arg(word, group.given.join(", "));
            return outcome;
        }
        outcome.written << word;
        (SettingWrites::onConfigurationPage(group.command) ? configurationPage : displayPage) = true;
        if (group.command == Constant::modbusConnectApply) {
            // The device answers at its new address and line from now on.
            current.id = int(group.data.at(0));
            current.baudRateIndex = int(group.data.at(1));
            current.dataFrameIndex = int(group.data.at(2));
            serialLine->close();
            QString why;
            if (!open(current, &why)) {
                outcome.status = Status::NotReadBack;
                outcome.message = why;
                return outcome;
            }
            requests = this->requests();
        }
    }

    if (!readInto(requests, device, configurationPage, displayPage)) {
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
