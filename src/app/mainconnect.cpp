#include "device/failuretext.h"
#include "line/porterror.h"
#include "lineoverview.h"
#include "linkhealth.h"
#include "mainwindow.h"
#include "model/constant.h"
#include "model/values.h"
#include "search.h"
#include "timechart.h"
#include "translations.h"

#include <QApplication>
#include <QStatusBar>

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

// A text from the device, shown as it came: never as rich text, no control character acted on.
void setDeviceText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(Values::printable(text));
}

QString oneDecimal(double value)
{
    // Adding 0.0 turns a rounded -0.0 into 0.0, which shows without a sign.
    return QString::number(value + 0.0, 'f', 1);
}

} // namespace

void Main::connect(const ConnectInfo &info)
{
    // The record held is given up only with the user's word, and cleared only once the new
    // connection is made.
    //: Completes "Save it before %1?".
    if (!records->settle(tr("connecting")))
        return;
    remembered.setLastConnection(info);
    // The Device Scan dialog opens with it next, also after a connection from the command line.
    SearchWindow->showConnection(info);
    SearchWindow->setLastConnection(info);
    lineOverview->setMainDevice(info);
    const BusyCursor busy;
    linkHealth->begin(info);
    hideMeasurementLabels();
    plot->clear();

    const ConnectionSequence::Outcome outcome = sequence->run(info);
    if (outcome.failure != ConnectionSequence::Failure::None) {
        failConnection(info, outcome);
        return;
    }
    showDevice(outcome.device);
    connection = info;
    setWindowTitle(tr("%1 Device ID %2*").arg(title).arg(info.id));
    startRecord(info.id);
    startPolling(info);
}

void Main::failConnection(const ConnectInfo &info, const ConnectionSequence::Outcome &outcome)
{
    connectFlag = false;
    lineOverview->setMainDevice(std::nullopt);
    // No earlier device stays on screen.
    showStartState();
    const QString check = whatToCheck(outcome);
    statusBar()->showMessage(
        outcome.failure == ConnectionSequence::Failure::PortNotOpened
            ? PortError::cantOpen(info.portName, outcome.portError)
        : check.isEmpty()
            ? tr("Device can't connect")
            : tr("Device can't connect: %1").arg(QCoreApplication::translate("FailureText", check.toUtf8())));
}

void Main::showDevice(const DeviceModel &model)
{
    // Nothing of an earlier device stays in the groups this one lacks.
    showStartState();
    device = model;
    // Still not connected, so the page change queues no page read.
    Window.tabWidget->setCurrentIndex(0);
    connectFlag = true;
    shapePages();
    showSensorMemory();
    setMeasurePhy(device.display.ch1Quantity, device.display.ch2Quantity);
    setUnit(device.configuration.unit);
    setConfig(device.configuration);
    setDisplay(device.display);
    showDeviceInfo();
}

void Main::shapePages()
{
    const ProductShape &product = device.product;
    for (QComboBox *combo :
         {Window.comBoxPhyQuantity, Window.comBoxPhyOut1, Window.comBoxPhyOut2, Window.comBoxPhyOut3}) {
        combo->clear();
        combo->addItems(product.quantityNames);
    }
    for (int number : product.labelsShown) {
        labelMeasureTitleArray.at(number - 1)->show();
        labelMeasureValueArray.at(number - 1)->show();
        labelMeasureUnitArray.at(number - 1)->show();
    }
    // The labels sit in layouts, which size them: a label resized by hand (adjustSize) stays out
    // of line with its neighbours while its text does not change.
    if (!product.title5.isEmpty()) {
        labelMeasureTitleArray.at(4)->setText(product.title5);
        labelMeasureTitleArray.at(5)->setText(product.title6);
    }
    Window.groupBoxModbus->setVisible(device.hasModbusSettings());
    Window.groupBoxAlarm->setVisible(device.hasAlarm());
    explainQuantities();

    for (QWidget *widget : qAsConst(displayArray))
        widget->setEnabled(device.hasAnalogOutputs());
    for (QComboBox *combo : {Window.comBoxAnalogOut1, Window.comBoxAnalogOut2}) {
        combo->clear();
        if (device.hasAnalogOutputs())
            combo->addItems(Constant::rangeNames(product.analogType));
    }
}

void Main::showSensorMemory()
{
    Window.groupBoxSensor->setVisible(device.sensor.has_value());
    Window.label_DeviceInfo_Type->setText(device.sensor ? tr("With EEPROM") : tr("Without EEPROM"));
    if (device.sensor) {
        setDeviceText(Window.label_DeviceInfo_SensorSN, device.sensor->serialNo);
        Window.label_DeviceInfo_SensorType->setText(constantText(device.sensor->typeName()));
    }
}

void Main::showDeviceInfo()
{
    setDeviceText(Window.label_DeviceInfo_ModelName, device.info.model);
    setDeviceText(Window.label_DeviceInfo_FirmwareVersion, device.info.firmware);
    setDeviceText(Window.label_DeviceInfo_SerialNumber, device.info.serialNo);
    // The offsets as read, also where their spin boxes cannot hold them.
    Window.label_DeviceInfo_TempOffset->setText(oneDecimal(device.configuration.tempOffset));
    Window.label_DeviceInfo_RelHumOffset->setText(oneDecimal(device.configuration.relHumOffset));
    // A date that is none shows as read, marked, never as a day it is not.
    const Values::Date &calibrated = device.info.calibration;
    const QString date = QString("%1/%2/%3")
                             .arg(calibrated.year)
                             .arg(calibrated.month, 2, 10, QChar('0'))
                             .arg(calibrated.day, 2, 10, QChar('0'));
    Window.label_DeviceInfo_CalibDate->setText(calibrated.isValid() ? date : tr("%1 (invalid)").arg(date));
    Window.label_DeviceInfo_CalibDate->setToolTip(calibrated.isValid() ? QString()
                                                                       : tr("Not a date of the calendar, as read"));
}
