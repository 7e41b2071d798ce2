#include "device/pagereads.h"

#include "model/constant.h"

#include <tuple>

namespace PageReads {

namespace {

using Values::WordOrder;

// The two floats at reg, each nothing when the read failed.
std::pair<std::optional<float>, std::optional<float>> floatPair(Requests &device, int reg)
{
    const auto pair = device.floats(reg, 2, WordOrder::CDAB);
    if (!pair)
        return {};
    return {pair->at(0), pair->at(1)};
}

} // namespace

std::optional<Channels> channels(Requests &device)
{
    const auto ch1 = device.word(Constant::ch1_phyQuantity);
    const auto ch2 = ch1 ? device.word(Constant::ch2_phyQuantity) : std::nullopt;
    if (!ch2)
        return std::nullopt;
    return Channels{*ch1, *ch2};
}

std::optional<ConfigurationValues> configuration(Requests &device, bool modbus, bool alarm)
{
    ConfigurationValues values;
    const auto displayMode = device.word(Constant::displayMode);
    const auto unit = displayMode ? device.word(Constant::phyUnit) : std::nullopt;
    const auto offsets = unit ? device.words(Constant::tempOffsetReal, 4) : std::nullopt;
    if (!offsets)
        return std::nullopt;
    values.displayMode = *displayMode;
    values.unit = *unit;
    values.tempOffset = Values::offsetFromPair(offsets->at(0), offsets->at(1));
    values.relHumOffset = Values::offsetFromPair(offsets->at(2), offsets->at(3));

    if (modbus) {
        const auto settings = device.words(Constant::address485, 3);
        if (!settings)
            return std::nullopt;
        values.modbus = ModbusSettings{settings->at(0), settings->at(1), settings->at(2)};
    }
    if (alarm) {
        const auto quantity = device.words(Constant::quantity, 2);
        const auto delay = quantity ? device.words(Constant::delay, 2) : std::nullopt;
        if (!delay)
            return std::nullopt;
        AlarmSettings settings{quantity->at(0), quantity->at(1), delay->at(0), delay->at(1), {}, {}};
        std::tie(settings.setpoint, settings.hysteresis) = floatPair(device, Constant::setpoint);
        values.alarm = settings;
    }
    return values;
}

bool outputs(Requests &device, bool analog, DisplayValues &values)
{
    if (analog) {
        const auto ch1 = device.words(Constant::ch1_upperOutRange, 2);
        const auto ch2 = ch1 ? device.words(Constant::ch2_upperOutRange, 2) : std::nullopt;
        if (!ch2)
            return false;
        AnalogOutput out1{ch1->at(0), ch1->at(1), {}, {}};
        AnalogOutput out2{ch2->at(0), ch2->at(1), {}, {}};
        std::tie(out1.highScale, out1.lowScale) = floatPair(device, Constant::ch1_upperMeasRange);
        std::tie(out2.highScale, out2.lowScale) = floatPair(device, Constant::ch2_upperMeasRange);
        values.out1 = out1;
        values.out2 = out2;
    } else {
        values.out1.reset();
        values.out2.reset();
    }
    const auto line3 = device.word(Constant::out3Type);
    const auto filter = line3 ? device.word(Constant::ch1_responseLevel) : std::nullopt;
    if (!filter)
        return false;
    values.line3Quantity = *line3;
    values.filter = *filter;
    return true;
}

std::optional<DisplayValues> display(Requests &device, bool analog)
{
    const auto codes = channels(device);
    if (!codes)
        return std::nullopt;
    DisplayValues values;
    values.ch1Quantity = codes->ch1Quantity;
    values.ch2Quantity = codes->ch2Quantity;
    if (!outputs(device, analog, values))
        return std::nullopt;
    return values;
}

} // namespace PageReads
