#include "factorysettings.h"

#include "model/constant.h"
#include "product.h"

namespace {

using Values::WordOrder;

constexpr int calibrationPoints = 5;
constexpr int sensorPoints = 20;
constexpr int pwmFullScale = 4095;
const QDate defaultCalibrationDate(2024, 3, 15);

quint16 dateWord(const QDate &date)
{
    return quint16((date.month() << 8) | date.day());
}

// A small, repeatable deviation per device and point, as real calibration data has.
int trim(int id, int point, int span)
{
    return (id * 7 + point * 3) % (2 * span + 1) - span;
}

// High and low scale of an output carrying a block entry.
QPair<float, float> scaleFor(int entry)
{
    switch (entry) {
    case 0:
        return {80, -40};
    case 1:
        return {100, 0};
    case 2:
    case 3:
        return {20, -80};
    default:
        return {100, 0};
    }
}

int defaultChannel1Code(int type)
{
    if (Product::isHumidityOnly(type))
        return 1;
    return Product::isDewPoint(type) ? 2 : 0;
}

int defaultChannel2Code(int type, int mode)
{
    const QVector<int> codes = Product::quantityCodes(type, mode);
    return codes.contains(1) ? 1 : codes.first();
}

void setChannel(RegisterMap &map, const DeviceConfig &c, int rangeAddress, int codeAddress, int scaleAddress, int code)
{
    const int kind = Product::analogKind(c.type);
    const quint16 upper = kind == Constant::curr   ? quint16(Constant::upperCurr)
                          : kind == Constant::volt ? quint16(Constant::upperVolt.last())
                                                   : 0;
    map.setBlock(rangeAddress, {upper, 0});
    map.setWord(codeAddress, quint16(code));
    const auto scale = scaleFor(Product::blockEntry(c.type, code));
    map.setFloat(scaleAddress, scale.first, WordOrder::CDAB);
    map.setFloat(scaleAddress + 4, scale.second, WordOrder::CDAB);
}

void setAlarm(RegisterMap &map, const DeviceConfig &c)
{
    if (!c.relay)
        return;
    const int code = defaultChannel2Code(c.type, c.mode);
    map.setBlock(Constant::quantity, {quint16(code), 0});
    const float setpoint = code == 1 ? 80 : code == 0 ? 30 : -40;
    map.setFloat(Constant::setpoint, setpoint, WordOrder::CDAB);
    map.setFloat(Constant::setpoint + 4, 2, WordOrder::CDAB);
    map.setBlock(Constant::delay, {10, 0});
}

// Five points over the output's span, in thousandths of mA or V, with the PWM that drives them.
void setAnalogCalibration(RegisterMap &map, const DeviceConfig &c)
{
    const int kind = Product::analogKind(c.type);
    if (kind == Constant::rs485)
        return;
    const int full = kind == Constant::curr ? 20000 : 1000 * Constant::upperVolt.last();
    const int first = kind == Constant::curr ? 4000 : full / 10;
    for (int point = 0; point < calibrationPoints; ++point) {
        const int value = first + (full - first) * point / (calibrationPoints - 1);
        const quint16 pwm = quint16(value * pwmFullScale / full + trim(c.id, point, 6));
        const quint16 out1 = quint16(value + trim(c.id, point, 3));
        const quint16 out2 = quint16(value + trim(c.id + 1, point, 3));
        if (point == 0) {
            map.setWord(Constant::out1PWM, pwm);
            map.setWord(Constant::out1Value, out1);
            map.setWord(Constant::out2Value, out2);
        } else {
            const int k = 2 * (point - 1);
            map.setWord(Constant::outRefPWM_2nd + k, pwm);
            map.setWord(Constant::out1RefValue_2nd + k, out1);
            map.setWord(Constant::out2RefValue_2nd + k, out2);
        }
    }
}

// Reference and measured points in hundredths: temperature at 25 degrees C, humidity from 5 % to
// 100 %.
void setSensorCalibration(RegisterMap &map, int id, int tempReal, int tempStd, int rhReal, int rhStd)
{
    map.setWord(tempStd, 2500);
    map.setWord(tempReal, quint16(2500 + trim(id, 0, 15)));
    for (int k = 0; k < sensorPoints; ++k) {
        const int standard = 500 * (k + 1);
        map.setWord(rhStd + 2 * k, quint16(standard));
        map.setWord(rhReal + 2 * k, quint16(standard + trim(id, k, 40)));
    }
}

} // namespace

RegisterMap factoryRegisters(const DeviceConfig &c)
{
    RegisterMap map;
    const QDate calibrated = c.caldate.isValid() ? c.caldate : defaultCalibrationDate;
    const QString serial = c.serial.isEmpty() ? QString("RV2403%1").arg(c.id, 4, 10, QChar('0')) : c.serial;

    map.setText(Constant::modelName, c.model.isEmpty() ? Product::defaultModel(c.type) : c.model);
    map.setText(Constant::serialNo, serial);
    map.setText(Constant::firmwareVersion, c.firmware.isEmpty() ? QString("V2.14") : c.firmware);
    map.setBlock(Constant::address485, {quint16(c.id), quint16(Constant::baudRate.indexOf(c.baud)), quint16(c.frame)});

    setChannel(map, c, Constant::ch1_upperOutRange, Constant::ch1_phyQuantity, Constant::ch1_upperMeasRange,
               defaultChannel1Code(c.type));
    setChannel(map, c, Constant::ch2_upperOutRange, Constant::ch2_phyQuantity, Constant::ch2_upperMeasRange,
               defaultChannel2Code(c.type, c.mode));
    map.setWord(Constant::ch1_responseLevel, 1);
    setAlarm(map, c);
    setAnalogCalibration(map, c);

    map.setWord(Constant::prodType, quint16(c.type));
    map.setWord(Constant::relayFunction, c.relay ? 1 : 0);
    map.setWord(Constant::displayMode, 1);
    const QVector<int> codes = Product::quantityCodes(c.type, c.mode);
    map.setWord(Constant::out3Type, quint16(codes.contains(2) ? 2 : codes.first()));
    map.setWord(Constant::prodMode, quint16(c.mode));
    map.setWord(Constant::switchState, 0x0005);
    map.setBlock(Constant::yearCalibration, {quint16(calibrated.year()), dateWord(calibrated)});

    map.setWord(Constant::eepromExist, c.eeprom ? 1 : 0);
    if (c.eeprom) {
        // The sensor serial number is read as 8 words that reach into the calibration year, so
        // it keeps to 7 words and ends with a zero byte.
        map.setText(Constant::eepromNo, ("S" + serial).left(13), 7);
        map.setBlock(Constant::eepromCalibYear, {quint16(calibrated.year()), dateWord(calibrated)});
        setSensorCalibration(map, c.id, Constant::eepromTempReal, Constant::eepromTempStd, Constant::eepromRHReal,
                             Constant::eepromRHStd);
        map.setWord(Constant::eepromPoint, 10);
        map.setWord(Constant::eepromAbility, quint16(c.ability.value_or(Product::isDewPoint(c.type) ? 2 : 0)));
    } else {
        setSensorCalibration(map, c.id, Constant::tempReal, Constant::tempStd, Constant::rhReal, Constant::rhStd);
    }
    return map;
}
