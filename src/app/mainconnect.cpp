#include "constant.h"
#include "main.h"
#include "values.h"

#include <QApplication>
#include <QStatusBar>
#include <optional>

namespace {

// The wait cursor for as long as the sequence blocks the window, whichever way it ends.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

std::optional<int> readWord(Modbus &modbus, int id, int reg)
{
    const auto words = modbus.readInt(id, reg, 1);
    return words ? std::optional<int>(words->first()) : std::nullopt;
}

// Appends count words read at reg; false, appending nothing, when the read fails.
bool appendWords(Modbus &modbus, int id, int reg, int count, QList<int> &values)
{
    const auto words = modbus.readInt(id, reg, count);
    if (!words)
        return false;
    for (quint16 word : *words)
        values.append(word);
    return true;
}

// Two word-swapped floats; both 0 when the read fails (Modbus reports that on its own).
QList<double> readTwoFloats(Modbus &modbus, int id, int reg)
{
    QVector<double> buffer(2, 0.0);
    if (!modbus.readFloat(id, reg, 2, buffer, true))
        return {0, 0};
    return {buffer[0], buffer[1]};
}

void setText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

QString oneDecimal(double value)
{
    // Adding 0.0 turns a rounded -0.0 into 0.0, which shows without a sign.
    return QString::number(value + 0.0, 'f', 1);
}

} // namespace

void Main::connect(const ConnectInfo &info)
{
    const BusyCursor busy;
    hideMeasurementLabels();
    clearRecord();

    if (!modbus->openSerial(info)) {
        statusBar()->showMessage(info.portName + " can't open");
        return;
    }
    if (!modbus->unlock(info.id) || !loadDevice(info.id)) {
        failConnection();
        return;
    }
    setWindowTitle(QString("%1 Device ID %2*").arg(title).arg(info.id));
    modbus->closeSerial();
    startPolling(info);
}

void Main::failConnection()
{
    connectFlag = false;
    modbus->closeSerial();
    statusBar()->showMessage("Device can't connect");
    setWindowTitle(title);
}

bool Main::loadDevice(int id)
{
    pageValues = PageValues();
    // Still not connected, so the page change queues no page read.
    Window.tabWidget->setCurrentIndex(0);
    for (QComboBox *combo : {Window.comBoxPhyQuantity, Window.comBoxPhyOut1, Window.comBoxPhyOut2, Window.comBoxPhyOut3,
                             Window.comBoxAnalogOut1, Window.comBoxAnalogOut2})
        combo->clear();
    connectFlag = true;

    if (!readIdentity(id) || !readSensorMemory(id) || !readChannels(id) || !readUnitAndOffsets(id))
        return false;
    shapeQuantities();
    if (!readModbusSettings(id) || !readAlarm(id) || !readAnalogOutputs(id))
        return false;

    setConfig(pageValues.config, pageValues.alarm);
    setDisplay(pageValues.ch1Phy, pageValues.ch2Phy, pageValues.display, pageValues.ch1Scale, pageValues.ch2Scale);
    return readDeviceInfo(id, eepromExist == 1 ? Constant::eepromCalibYear : Constant::yearCalibration);
}

bool Main::readIdentity(int id)
{
    for (const auto &[reg, field] : {std::pair{Constant::prodType, &prodType},
                                     {Constant::relayFunction, &relayFunction},
                                     {Constant::switchState, &dipSwitch},
                                     {Constant::prodMode, &prodMode},
                                     {Constant::eepromExist, &eepromExist}}) {
        const auto word = readWord(*modbus, id, reg);
        if (!word)
            return false;
        *field = *word;
    }
    // A type beyond the tables is taken as the plain RS-485 type from here on, by the loaders
    // and the worker alike.
    product = ProductShape::of(prodType, prodMode);
    prodType = product.prodType;
    return true;
}

bool Main::readSensorMemory(int id)
{
    if (eepromExist == 1) {
        const auto point = readWord(*modbus, id, Constant::eepromPoint);
        if (!point)
            return false;
        eepromPoint = *point;
        const auto ability = readWord(*modbus, id, Constant::eepromAbility);
        if (!ability)
            return false;
        Window.groupBoxSensor->show();
        Window.label_DeviceInfo_Type->setText("With EEPROM");
        const auto sensorNumber = modbus->readString(id, Constant::eepromNo);
        if (!sensorNumber)
            return false;
        Window.label_DeviceInfo_SensorSN->setText(*sensorNumber);
        Window.label_DeviceInfo_SensorType->setText(Constant::sensorType.value(*ability, "Unknown"));
    } else {
        eepromPoint = 10;
        Window.groupBoxSensor->hide();
        Window.label_DeviceInfo_Type->setText("Without EEPROM");
    }
    for (QLabel *label :
         {Window.label_DeviceInfo_Type, Window.label_DeviceInfo_SensorSN, Window.label_DeviceInfo_SensorType})
        label->adjustSize();
    return true;
}

bool Main::readChannels(int id)
{
    const auto ch1 = readWord(*modbus, id, Constant::ch1_phyQuantity);
    if (!ch1)
        return false;
    const auto ch2 = readWord(*modbus, id, Constant::ch2_phyQuantity);
    if (!ch2)
        return false;
    pageValues.ch1Phy = *ch1;
    pageValues.ch2Phy = *ch2;
    setMeasurePhy(*ch1, *ch2);
    return true;
}

bool Main::readUnitAndOffsets(int id)
{
    QList<int> &config = pageValues.config;
    if (!appendWords(*modbus, id, Constant::displayMode, 1, config) ||
        !appendWords(*modbus, id, Constant::phyUnit, 1, config) ||
        !appendWords(*modbus, id, Constant::tempOffsetReal, 4, config))
        return false;
    setUnit(config.at(1));
    return true;
}

void Main::shapeQuantities()
{
    for (QComboBox *combo :
         {Window.comBoxPhyQuantity, Window.comBoxPhyOut1, Window.comBoxPhyOut2, Window.comBoxPhyOut3})
        combo->addItems(product.quantityNames);
    for (int number : product.labelsShown) {
        labelMeasureTitleArray.at(number - 1)->show();
        labelMeasureValueArray.at(number - 1)->show();
        labelMeasureUnitArray.at(number - 1)->show();
    }
    if (!product.title5.isEmpty()) {
        setText(labelMeasureTitleArray.at(4), product.title5);
        setText(labelMeasureTitleArray.at(5), product.title6);
    }
    explainQuantities();
    prodMode = product.prodMode;
}

bool Main::readModbusSettings(int id)
{
    modbusFlag = product.modbus;
    Window.groupBoxModbus->setVisible(modbusFlag);
    return !modbusFlag || appendWords(*modbus, id, Constant::address485, 3, pageValues.config);
}

bool Main::readAlarm(int id)
{
    alarmFlag = relayFunction != 0;
    if (!alarmFlag) {
        Window.groupBoxAlarm->hide();
        return true;
    }
    if (!modbusFlag)
        pageValues.config += {0, 0, 0};
    if (!appendWords(*modbus, id, Constant::quantity, 2, pageValues.config) ||
        !appendWords(*modbus, id, Constant::delay, 2, pageValues.config))
        return false;
    pageValues.alarm = readTwoFloats(*modbus, id, Constant::setpoint);
    Window.groupBoxAlarm->show();
    return true;
}

bool Main::readAnalogOutputs(int id)
{
    analogFlag = product.analogType != Constant::rs485;
    for (QWidget *widget : qAsConst(displayArray))
        widget->setEnabled(analogFlag);
    QList<int> &display = pageValues.display;
    if (analogFlag) {
        const QStringList &ranges = product.analogType == Constant::curr ? Constant::currRange : Constant::voltRange;
        Window.comBoxAnalogOut1->addItems(ranges);
        Window.comBoxAnalogOut2->addItems(ranges);
        if (!appendWords(*modbus, id, Constant::ch1_upperOutRange, 2, display) ||
            !appendWords(*modbus, id, Constant::ch2_upperOutRange, 2, display))
            return false;
        pageValues.ch1Scale = readTwoFloats(*modbus, id, Constant::ch1_upperMeasRange);
        pageValues.ch2Scale = readTwoFloats(*modbus, id, Constant::ch2_upperMeasRange);
    } else {
        display += {0, 0, 0, 0};
    }
    return appendWords(*modbus, id, Constant::out3Type, 1, display) &&
           appendWords(*modbus, id, Constant::ch1_responseLevel, 1, display);
}

bool Main::readDeviceInfo(int id, int calibDate)
{
    for (const auto &[reg, label] : {std::pair{Constant::modelName, Window.label_DeviceInfo_ModelName},
                                     {Constant::firmwareVersion, Window.label_DeviceInfo_FirmwareVersion},
                                     {Constant::serialNo, Window.label_DeviceInfo_SerialNumber}}) {
        const auto text = modbus->readString(id, reg);
        if (!text)
            return false;
        setText(label, *text);
    }
    setText(Window.label_DeviceInfo_TempOffset, oneDecimal(Window.doubleSpinBoxTempOffset->value()));
    setText(Window.label_DeviceInfo_RelHumOffset, oneDecimal(Window.doubleSpinBoxRelHumOffset->value()));

    const auto date = modbus->readInt(id, calibDate, 2);
    if (!date)
        return false;
    const Values::Date calibrated = Values::dateFromWords(date->at(0), date->at(1));
    setText(Window.label_DeviceInfo_CalibDate, QString("%1/%2/%3")
                                                   .arg(calibrated.year)
                                                   .arg(calibrated.month, 2, 10, QChar('0'))
                                                   .arg(calibrated.day, 2, 10, QChar('0')));
    return true;
}
