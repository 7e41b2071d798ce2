#include "model/constant.h"

// The lists marked for translation are shown in the window, which translates them in the
// context "Constant"; the command line tools show them as they stand.

const QStringList Constant::measureName = {"Temp (T)",    "RelHum (RH)", "DPTemp (Td)", "FP/DPTemp (Tf/Td)",
                                           "WBTemp (Tw)", "WPress (E)",  "MRatio (R)",  "AbsHum (A)",
                                           "SpEnth (S)",  "PPMv",        "PPMw"};
const QStringList Constant::measureFullName = {QT_TRANSLATE_NOOP("Constant", "temperature"),
                                               QT_TRANSLATE_NOOP("Constant", "relative humidity"),
                                               QT_TRANSLATE_NOOP("Constant", "dew point temperature"),
                                               QT_TRANSLATE_NOOP("Constant", "frost point temperature"),
                                               QT_TRANSLATE_NOOP("Constant", "wet bulb temperature"),
                                               QT_TRANSLATE_NOOP("Constant", "water vapour pressure"),
                                               QT_TRANSLATE_NOOP("Constant", "mixing ratio"),
                                               QT_TRANSLATE_NOOP("Constant", "absolute humidity"),
                                               QT_TRANSLATE_NOOP("Constant", "specific enthalpy"),
                                               QT_TRANSLATE_NOOP("Constant", "parts per million by volume"),
                                               QT_TRANSLATE_NOOP("Constant", "parts per million by weight")};
const QStringList Constant::measureKey = {"temperature",       "relative_humidity", "dew_point", "frost_point",
                                          "wet_bulb",          "vapour_pressure",   "mixing_ratio",
                                          "absolute_humidity", "enthalpy",          "ppmv",
                                          "ppmw"};
const QStringList Constant::measureMetricUnit = {QString::fromUtf8("℃"),
                                                 "%",
                                                 QString::fromUtf8("℃"),
                                                 QString::fromUtf8("℃"),
                                                 QString::fromUtf8("℃"),
                                                 "mbar",
                                                 "g/kg",
                                                 "g/m3",
                                                 "KJ/kg"};
const QStringList Constant::measureImperialUnit = {QString::fromUtf8("℉"),
                                                   "%",
                                                   QString::fromUtf8("℉"),
                                                   QString::fromUtf8("℉"),
                                                   QString::fromUtf8("℉"),
                                                   "psi",
                                                   "gr/lb",
                                                   "gr/ft3",
                                                   "BTU/lb"};

const QVector<int> Constant::measureNumber = {2, 3, 9, 4, 1, 1};

const QStringList Constant::currRange = {"4 ~ 20 mA"};
const QStringList Constant::voltRange = {"0 ~ 1 V", "0 ~ 5 V", "0 ~ 10 V"};
const QStringList &Constant::rangeNames(int analogType)
{
    static const QStringList none;
    return analogType == curr ? currRange : analogType == volt ? voltRange : none;
}

const QVector<int> Constant::upperVolt = {1, 5, 10};
const QVector<int> Constant::outputSelection = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};

const QStringList Constant::sensorType = {QT_TRANSLATE_NOOP("Constant", "RH"),
                                          QString::fromUtf8(QT_TRANSLATE_NOOP("Constant", "Dew point : -20 ℃")),
                                          QString::fromUtf8(QT_TRANSLATE_NOOP("Constant", "Dew point : -40 ℃")),
                                          QString::fromUtf8(QT_TRANSLATE_NOOP("Constant", "Dew point : -60 ℃"))};

const QStringList Constant::displayModeName = {"Large", "Standard", "3-Line"};
const QStringList Constant::unitName = {"Metric", "Imperial"};
const QStringList Constant::activationName = {"Increasing(Hi)", "Decreasing(Lo)"};
const QStringList Constant::latchName = {"Off", "On"};
const QStringList Constant::filterName = {"Off", "Light", "Middle", "Heavy"};

const QStringList Constant::message = {QT_TRANSLATE_NOOP("Constant", "Display Mode"),
                                       QT_TRANSLATE_NOOP("Constant", "Unit"),
                                       QT_TRANSLATE_NOOP("Constant", "Temperature Offset"),
                                       QT_TRANSLATE_NOOP("Constant", "Relative Humidity Offset"),
                                       QT_TRANSLATE_NOOP("Constant", "Modbus connect"),
                                       QT_TRANSLATE_NOOP("Constant", "Alarm"),
                                       QT_TRANSLATE_NOOP("Constant", "Output1"),
                                       QT_TRANSLATE_NOOP("Constant", "Output2"),
                                       QT_TRANSLATE_NOOP("Constant", "Output3"),
                                       QT_TRANSLATE_NOOP("Constant", "Filter"),
                                       QT_TRANSLATE_NOOP("Constant", "Enter Analog Calib")};

const QVector<int> Constant::logInterval = {1, 10, 30, 60, 600};

const QVector<int> Constant::baudRate = {9600, 19200, 38400, 57600, 115200};
const QVector<int> Constant::parity = {0, 0, 2, 2, 3, 3};
