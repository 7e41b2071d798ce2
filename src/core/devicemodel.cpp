#include "devicemodel.h"

QString SensorMemory::typeName() const
{
    return Constant::sensorType.value(ability, QT_TRANSLATE_NOOP("Constant", "Unknown"));
}

int AnalogOutput::voltageRangeIndex() const
{
    return Constant::outputSelection.value(int(upperRange) + int(lowerRange), 0);
}

int DeviceModel::calibrationDateRegister() const
{
    return sensor ? Constant::eepromCalibYear : Constant::yearCalibration;
}
