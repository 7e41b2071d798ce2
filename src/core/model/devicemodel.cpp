#include "model/devicemodel.h"

QString SensorMemory::typeName() const
{
    return Constant::sensorType.value(ability, QT_TRANSLATE_NOOP("Constant", "Unknown"));
}

int AnalogOutput::voltageRangeIndex() const
{
    return Constant::outputSelection.value(int(upperRange) + int(lowerRange), 0);
}

std::optional<int> AnalogOutput::exactRangeIndex(int analogType) const
{
    const int index = analogType == Constant::curr   ? (upperRange == Constant::upperCurr ? 0 : -1)
                      : analogType == Constant::volt ? int(Constant::upperVolt.indexOf(upperRange))
                                                     : -1;
    if (index < 0 || lowerRange != 0)
        return std::nullopt;
    return index;
}

int DeviceModel::calibrationDateRegister() const
{
    return sensor ? Constant::eepromCalibYear : Constant::yearCalibration;
}
