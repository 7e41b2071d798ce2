#include "device/connectionsequence.h"

#include "device/pagereads.h"
#include "device/rejoin.h"
#include "line/porterror.h"
#include "model/constant.h"

namespace {

std::optional<Identity> readIdentity(Requests &device)
{
    Identity identity;
    for (const auto &[reg, field] : {std::pair{Constant::prodType, &identity.prodType},
                                     {Constant::relayFunction, &identity.relayFunction},
                                     {Constant::switchState, &identity.switchState},
                                     {Constant::prodMode, &identity.prodMode},
                                     {Constant::eepromExist, &identity.eepromExist}}) {
        const auto word = device.word(reg);
        if (!word)
            return std::nullopt;
        *field = *word;
    }
    return identity;
}

// Nothing inside when the sensor has no memory; nothing at all when a read failed.
std::optional<std::optional<SensorMemory>> readSensorMemory(Requests &device, const Identity &identity)
{
    if (identity.eepromExist != 1)
        return std::optional<SensorMemory>();
    const auto point = device.word(Constant::eepromPoint);
    const auto ability = point ? device.word(Constant::eepromAbility) : std::nullopt;
    const auto serialNo = ability ? device.text(Constant::eepromNo) : std::nullopt;
    if (!serialNo)
        return std::nullopt;
    return std::optional<SensorMemory>(SensorMemory{*point, *ability, *serialNo});
}

bool readDeviceInfo(Requests &device, int calibrationDate, DeviceInfo &info)
{
    for (const auto &[reg, field] : {std::pair{Constant::modelName, &info.model},
                                     {Constant::firmwareVersion, &info.firmware},
                                     {Constant::serialNo, &info.serialNo}}) {
        const auto text = device.text(reg);
        if (!text)
            return false;
        *field = *text;
    }
    const auto date = device.words(calibrationDate, 2);
    if (!date)
        return false;
    info.calibration = Values::dateFromWords(date->at(0), date->at(1));
    return true;
}

} // namespace

RequestTimings ConnectionSequence::defaultTimings()
{
    RequestTimings timings = RequestTimings::allAlike({10, 65, 70});
    timings.floats = {10, 100, 80};
    return timings;
}

ConnectionSequence::ConnectionSequence(quint16 accessCode) : accessCode(accessCode) {}

ConnectionSequence::Outcome ConnectionSequence::run(const ConnectInfo &info)
{
    Outcome outcome;
    const bool ran = client.run(
        info,
        [&](ModbusLine &line) {
            Requests device(line, info.id, requestTimings);
            outcome = runOn(device, accessCode);
        },
        &outcome.portError);
    client.leave();
    if (!ran)
        outcome.failure = Failure::PortNotOpened;
    return outcome;
}

ConnectionSequence::Outcome ConnectionSequence::runOn(Requests &device, quint16 accessCode)
{
    // Once the device has answered, a request lost to noise after its retries does not end the
    // sequence: the device counts as gone only after the stale time without a valid reply, as
    // for a poll. A device that never answers fails at its first request's retries.
    device.setPatienceMs(Rejoin::lostAfterMs);
    Outcome outcome;
    if (!device.unlock(accessCode))
        outcome.failure = Failure::NotUnlocked;
    else if (const auto model = readDevice(device))
        outcome.device = *model;
    else
        outcome.failure = Failure::NoReply;
    if (outcome.failure != Failure::None)
        outcome.failedRequest = device.lastFailure();
    device.setPatienceMs(0);
    return outcome;
}

std::optional<DeviceModel> ConnectionSequence::readDevice(Requests &device)
{
    DeviceModel model;
    const auto identity = readIdentity(device);
    if (!identity)
        return std::nullopt;
    model.identity = *identity;
    // A type beyond the tables is shaped as the plain RS-485 type, by the pages and the worker
    // alike.
    model.product = ProductShape::of(identity->prodType, identity->prodMode);

    const auto sensor = readSensorMemory(device, model.identity);
    const auto channels = sensor ? PageReads::channels(device) : std::nullopt;
    if (!channels)
        return std::nullopt;
    model.sensor = *sensor;
    model.display.ch1Quantity = channels->ch1Quantity;
    model.display.ch2Quantity = channels->ch2Quantity;

    const auto configuration = PageReads::configuration(device, model.hasModbusSettings(), model.hasAlarm());
    if (!configuration || !PageReads::outputs(device, model.hasAnalogOutputs(), model.display))
        return std::nullopt;
    model.configuration = *configuration;
    if (!readDeviceInfo(device, model.calibrationDateRegister(), model.info))
        return std::nullopt;
    return model;
}
