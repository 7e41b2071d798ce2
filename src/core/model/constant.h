#pragma once

#include <QStringList>
#include <QVector>

// The register map, each register once: its name and its byte address. Constant names each
// register by it, and RegisterNames shows frames with the same names.
#define RUVI_REGISTERS(X)                                                                                              \
    X(output1, 0)                                                                                                      \
    X(modelName, 32)                                                                                                   \
    X(serialNo, 48)                                                                                                    \
    X(firmwareVersion, 64)                                                                                             \
    X(address485, 80)                                                                                                  \
    X(phyUnit, 86)                                                                                                     \
    X(ch1_upperOutRange, 90)                                                                                           \
    X(ch1_phyQuantity, 94)                                                                                             \
    X(ch1_upperMeasRange, 96)                                                                                          \
    X(ch1_responseLevel, 104)                                                                                          \
    X(ch2_upperOutRange, 108)                                                                                          \
    X(ch2_phyQuantity, 112)                                                                                            \
    X(ch2_upperMeasRange, 114)                                                                                         \
    X(quantity, 124)                                                                                                   \
    X(setpoint, 128)                                                                                                   \
    X(delay, 136)                                                                                                      \
    X(out1PWM, 142)                                                                                                    \
    X(out1Value, 146)                                                                                                  \
    X(out2Value, 148)                                                                                                  \
    X(outRefPWM_2nd, 150)                                                                                              \
    X(out1RefValue_2nd, 158)                                                                                           \
    X(out2RefValue_2nd, 166)                                                                                           \
    X(tempReal, 174)                                                                                                   \
    X(tempStd, 176)                                                                                                    \
    X(rhReal, 178)                                                                                                     \
    X(rhStd, 218)                                                                                                      \
    X(tempOffsetReal, 258)                                                                                             \
    X(rhOffsetReal, 262)                                                                                               \
    X(prodType, 350)                                                                                                   \
    X(relayFunction, 358)                                                                                              \
    X(displayMode, 360)                                                                                                \
    X(out3Type, 362)                                                                                                   \
    X(prodMode, 364)                                                                                                   \
    X(switchState, 366)                                                                                                \
    X(yearCalibration, 368)                                                                                            \
    X(eepromExist, 374)                                                                                                \
    X(eepromNo, 388)                                                                                                   \
    X(eepromCalibYear, 402)                                                                                            \
    X(eepromRHReal, 406)                                                                                               \
    X(eepromRHStd, 446)                                                                                                \
    X(eepromTempReal, 486)                                                                                             \
    X(eepromTempStd, 488)                                                                                              \
    X(eepromPoint, 490)                                                                                                \
    X(eepromAbility, 492)                                                                                              \
    X(mainFunction, 768)                                                                                               \
    X(tempFloat, 1024)                                                                                                 \
    X(relHumFloat, 1028)                                                                                               \
    X(ppmvFloat, 1060)

// The transmitter's vocabulary: register addresses (in the device's byte addressing: a word
// takes 2 address units, a float 4), product tables, page and write-command numbers, and the
// serial line tables. Read-only; nothing changes it at run time.
struct Constant
{
    // Register map.
#define RUVI_REGISTER(name, address) static constexpr int name = address;
    RUVI_REGISTERS(RUVI_REGISTER)
#undef RUVI_REGISTER

    // Command words, written to mainFunction with their parameter.
    static constexpr quint16 unlockCommand = 0x0101;        // parameter: the access code
    static constexpr quint16 analogCalibCommand = 0x0201;   // parameter 1: enter analog calibration
    static constexpr quint16 modbusConnectCommand = 0x0501; // parameter 1: take the address485 settings

    // Measurement block: entry i sits at tempFloat + 4 i.
    static const QStringList measureName;
    // What each measureName entry stands for, in words.
    static const QStringList measureFullName;
    // Each measureName entry's key for machines (topics, metrics, configurations): the same
    // whatever the display names, the language or the unit system.
    static const QStringList measureKey;
    static const QStringList measureMetricUnit;
    static const QStringList measureImperialUnit;

    // Measurement modes read from the device; modes 3 to 5 are set by the connection sequence.
    static constexpr int normalMode = 0;
    static constexpr int dpMode = 1;
    static constexpr int advanceMode = 2;
    static const QVector<int> measureNumber;

    // Product types.
    static constexpr int prodCurr = 0;
    static constexpr int prodVolt = 1;
    static constexpr int prodRs485 = 2;
    static constexpr int prodM47Curr = 3;
    static constexpr int prodM47Volt = 4;
    static constexpr int prodM47OnlyTempCurr = 5;
    static constexpr int prodM47OnlyTempVolt = 6;
    static constexpr int prodM47OnlyRelHumCurr = 7;
    static constexpr int pordM47OnlyRelHumVolt = 8;
    static constexpr int prodDPCurr = 9;
    static constexpr int prodDPVolt = 10;
    static constexpr int prodDPRS485 = 11;
    static constexpr int prodMT62Curr = 12;
    static constexpr int prodMT62Volt = 13;
    static constexpr int pordMV35 = 14;

    // Kinds of analog output; ProductTypes gives each product type its kind.
    static constexpr int curr = 0;
    static constexpr int volt = 1;
    static constexpr int rs485 = 2;

    static const QStringList currRange;
    static const QStringList voltRange;
    // The names of the ranges an output of this kind offers: currRange, voltRange, or none for
    // a product without analog outputs. Every list of ranges shown, parsed or printed is this one.
    static const QStringList &rangeNames(int analogType);
    static const QVector<int> upperVolt;
    // The upper range word of a current output (4 to 20 mA).
    static constexpr int upperCurr = 20;
    // Sum of the two words at chN_upperOutRange (0 to 10) to a voltage range index.
    static const QVector<int> outputSelection;

    static const QStringList sensorType;

    // The names of the settings' codes, as the settings pages list them.
    static const QStringList displayModeName; // displayMode
    static const QStringList unitName;        // phyUnit
    static const QStringList activationName;  // the alarm's activation
    static const QStringList latchName;       // the alarm's latch
    static const QStringList filterName;      // ch1_responseLevel

    // Pages, numbered from 1 (tab index + 1).
    static constexpr int measurementPage = 1;
    static constexpr int configurationPage = 2;
    static constexpr int displayPage = 3;
    static constexpr int deviceInfoPage = 4;
    static constexpr int analogCalibPage = 5;
    static constexpr int sensorCalibPage = 6;
    static constexpr int EEPROMPage = 7;

    // Write commands; command n reports message[n - 1].
    static constexpr int displayModeApply = 1;
    static constexpr int unitApply = 2;
    static constexpr int tempOffsetApply = 3;
    static constexpr int relHumOffsetApply = 4;
    static constexpr int modbusConnectApply = 5;
    static constexpr int alarmApply = 6;
    static constexpr int out1Apply = 7;
    static constexpr int out2Apply = 8;
    static constexpr int out3Apply = 9;
    static constexpr int filterApply = 10;
    static constexpr int analogCalibApply = 11;
    static const QStringList message;

    // Record intervals, in readings.
    static const QVector<int> logInterval;

    // Serial line tables, indexed by a ConnectInfo's baud-rate and data-frame indexes.
    static const QVector<int> baudRate;
    static const QVector<int> parity;
};
