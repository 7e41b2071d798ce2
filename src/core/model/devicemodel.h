#pragma once

#include "model/constant.h"
#include "model/productshape.h"
#include "model/values.h"

#include <QMetaType>
#include <QString>
#include <optional>

// A connected transmitter as this system knows it: typed values with named fields, decoded once
// from the registers where they are read (the connection sequence and the polling worker's page
// reads), and read by name wherever they are shown or used. A float that did not come is no
// value (nothing), never a number the device does not hold.

// The identity words, as the device holds them.
struct Identity
{
    quint16 prodType = 0;
    quint16 relayFunction = 0; // 0: no alarm relay
    quint16 switchState = 0;   // the DIP switches
    quint16 prodMode = 0;      // the mode the device reports; the product shape gives the one in use
    quint16 eepromExist = 0;   // 1: the sensor has its own memory
};

// The sensor's own memory, when it has one.
struct SensorMemory
{
    quint16 point = 0;
    quint16 ability = 0; // Constant::sensorType index
    QString serialNo;

    // The sensor type's name, or "Unknown" for an ability beyond the table.
    QString typeName() const;
};

struct ModbusSettings
{
    quint16 address = 0;
    quint16 baudRateIndex = 0;
    quint16 dataFrameIndex = 0;
};

struct AlarmSettings
{
    quint16 quantityCode = 0;
    quint16 activation = 0; // 0 increasing (Hi), 1 decreasing (Lo)
    quint16 delay = 0;      // seconds
    quint16 latch = 0;      // 0 off, 1 on
    std::optional<float> setpoint;
    std::optional<float> hysteresis;
};

// The Configuration page: read at connection and by page read 2.
struct ConfigurationValues
{
    quint16 displayMode = 0;
    quint16 unit = 0; // 0 metric, else imperial
    double tempOffset = 0;
    double relHumOffset = 0;
    std::optional<ModbusSettings> modbus; // read when the product has Modbus settings
    std::optional<AlarmSettings> alarm;   // read when it has an alarm relay
};

// One analog output's range and scale.
struct AnalogOutput
{
    quint16 upperRange = 0; // the two words at chN_upperOutRange
    quint16 lowerRange = 0;
    std::optional<float> highScale;
    std::optional<float> lowScale;

    // The voltage range their sum names: Constant::voltRange index, 0 for any sum but 1, 5, 10.
    int voltageRangeIndex() const;
    // The range the two words name exactly, as an index into the names of the kind of output
    // (Constant::rangeNames): a current output holds 20 and 0, a voltage output 1, 5
    // or 10 and 0. Nothing for any other words.
    std::optional<int> exactRangeIndex(int analogType) const;
};

// The Display page: read at connection and by page read 3.
struct DisplayValues
{
    quint16 ch1Quantity = 0; // the quantity codes of OUT1 and OUT2
    quint16 ch2Quantity = 0;
    std::optional<AnalogOutput> out1; // read when the product has analog outputs
    std::optional<AnalogOutput> out2;
    quint16 line3Quantity = 0; // out3Type
    quint16 filter = 0;        // ch1_responseLevel
};

// The Device Info page's texts and date, read at connection only.
struct DeviceInfo
{
    QString model;
    QString firmware;
    QString serialNo;
    Values::Date calibration{0, 0, 0};
};

struct DeviceModel
{
    Identity identity;
    // What the product offers; before any connection, the shape of an unknown type.
    ProductShape product = ProductShape::of(999, 999);
    std::optional<SensorMemory> sensor;
    ConfigurationValues configuration;
    DisplayValues display;
    DeviceInfo info;

    bool hasModbusSettings() const { return product.modbus; }
    bool hasAlarm() const { return identity.relayFunction != 0; }
    bool hasAnalogOutputs() const { return product.analogType != Constant::rs485; }
    // The register the calibration date is read from: the sensor's when it has memory.
    int calibrationDateRegister() const;
};

Q_DECLARE_METATYPE(ConfigurationValues)
Q_DECLARE_METATYPE(DisplayValues)
Q_DECLARE_METATYPE(DeviceModel)
