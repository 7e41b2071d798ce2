#pragma once

#include <QStringList>
#include <QVector>

// The transmitter's vocabulary: register addresses (in the device's byte addressing: a word
// takes 2 address units, a float 4), product tables, page and write-command numbers, and the
// serial line tables. Read-only; nothing changes it at run time.
struct Constant
{
    // Register map.
    static constexpr int output1 = 0;
    static constexpr int modelName = 32;
    static constexpr int serialNo = 48;
    static constexpr int firmwareVersion = 64;
    static constexpr int address485 = 80;
    static constexpr int phyUnit = 86;
    static constexpr int ch1_upperOutRange = 90;
    static constexpr int ch1_phyQuantity = 94;
    static constexpr int ch1_upperMeasRange = 96;
    static constexpr int ch1_responseLevel = 104;
    static constexpr int ch2_upperOutRange = 108;
    static constexpr int ch2_phyQuantity = 112;
    static constexpr int ch2_upperMeasRange = 114;
    static constexpr int quantity = 124;
    static constexpr int setpoint = 128;
    static constexpr int delay = 136;
    static constexpr int out1PWM = 142;
    static constexpr int out1Value = 146;
    static constexpr int out2Value = 148;
    static constexpr int outRefPWM_2nd = 150;
    static constexpr int out1RefValue_2nd = 158;
    static constexpr int out2RefValue_2nd = 166;
    static constexpr int tempReal = 174;
    static constexpr int tempStd = 176;
    static constexpr int rhReal = 178;
    static constexpr int rhStd = 218;
    static constexpr int tempOffsetReal = 258;
    static constexpr int rhOffsetReal = 262;
    static constexpr int prodType = 350;
    static constexpr int relayFunction = 358;
    static constexpr int displayMode = 360;
    static constexpr int out3Type = 362;
    static constexpr int prodMode = 364;
    static constexpr int switchState = 366;
    static constexpr int yearCalibration = 368;
    static constexpr int eepromExist = 374;
    static constexpr int eepromNo = 388;
    static constexpr int eepromCalibYear = 402;
    static constexpr int eepromRHReal = 406;
    static constexpr int eepromRHStd = 446;
    static constexpr int eepromTempReal = 486;
    static constexpr int eepromTempStd = 488;
    static constexpr int eepromPoint = 490;
    static constexpr int eepromAbility = 492;
    static constexpr int mainFunction = 768;
    static constexpr int tempFloat = 1024;
    static constexpr int relHumFloat = 1028;
    static constexpr int ppmvFloat = 1060;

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

    // Kinds of analog output, indexed by product type through analogType.
    static constexpr int curr = 0;
    static constexpr int volt = 1;
    static constexpr int rs485 = 2;
    static const QVector<int> analogType;

    static const QStringList currRange;
    static const QStringList voltRange;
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
