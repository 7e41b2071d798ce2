#include "constant.h"
#include "main.h"

namespace {

// The pages' names, as the refusals of their read fields name them.
const QString configurationPage = "Configuration";
const QString displayPage = "Display";

} // namespace

void Main::prepareDevicePages()
{
    startState = std::make_unique<FormSnapshot>(QList<QWidget *>{Window.tab, Window.tab_2, Window.tab_3, Window.tab_4});
    readFields = std::make_unique<ReadFields>(Window);
}

Main::ReadFields::ReadFields(Ui_Main &form)
    : tempOffset(form.doubleSpinBoxTempOffset, "Temp Offset", configurationPage),
      relHumOffset(form.doubleSpinBoxRelHumOffset, "RelHum Offset", configurationPage),
      deviceId(form.spinBoxDeviceID, "Device ID", configurationPage),
      setpoint(form.spinBoxSetpoint, "Setpoint", configurationPage),
      hysteresis(form.spinBoxHysteresis, "Hysteresis", configurationPage),
      delay(form.spinBoxDelay, "Delay", configurationPage),
      highScale1(form.spinBoxHighScaleOut1, "OUT1 High Scale", displayPage),
      lowScale1(form.spinBoxLowScaleOut1, "OUT1 Low Scale", displayPage),
      highScale2(form.spinBoxHighScaleOut2, "OUT2 High Scale", displayPage),
      lowScale2(form.spinBoxLowScaleOut2, "OUT2 Low Scale", displayPage)
{
}

void Main::showStartState()
{
    startState->restore();
    for (ReadField *field : readFields->all())
        field->clear();
    device = DeviceModel();
    setWindowTitle(title);
}

void Main::setMeasurePhy(int ch1, int ch2)
{
    const auto legend = [this](int code) {
        const int name = device.product.measureNameOfCode(code);
        return name < 0 ? QString("?") : Constant::measureName.at(name);
    };
    Window.labelChannel1->setText("OUT1 " + legend(ch1));
    Window.labelChannel2->setText("OUT2 " + legend(ch2));
}

void Main::setUnit(int unitType)
{
    const QStringList &units = unitType == 0 ? Constant::measureMetricUnit : Constant::measureImperialUnit;
    // Dew-point products show PPMv and PPMw on labels 5 and 6, and hide labels 7 to 9.
    const QStringList shown = device.product.dewPointSet ? units.mid(0, 4) + QStringList{"PPMv", "PPMw"} : units;
    for (int i = 0; i < shown.size() && i < labelMeasureUnitArray.size(); ++i)
        labelMeasureUnitArray.at(i)->setText(shown.at(i));
}

void Main::setConfig(const ConfigurationValues &values)
{
    device.configuration = values;
    Window.comBoxDisplayMode->setCurrentIndex(values.displayMode);
    Window.comBoxUnitSelection->setCurrentIndex(values.unit);
    readFields->tempOffset.load(values.tempOffset);
    readFields->relHumOffset.load(values.relHumOffset);
    if (device.hasModbusSettings() && values.modbus) {
        readFields->deviceId.load(values.modbus->address);
        Window.comBoxBaudRate->setCurrentIndex(values.modbus->baudRateIndex);
        Window.comBoxDataFrame->setCurrentIndex(values.modbus->dataFrameIndex);
    }
    if (device.hasAlarm() && values.alarm) {
        const AlarmSettings &alarm = *values.alarm;
        Window.comBoxPhyQuantity->setCurrentIndex(device.product.indexOfCode(alarm.quantityCode));
        Window.comBoxActivate->setCurrentIndex(alarm.activation);
        readFields->delay.load(alarm.delay);
        Window.comBoxLatch->setCurrentIndex(alarm.latch);
        readFields->setpoint.load(alarm.setpoint);
        readFields->hysteresis.load(alarm.hysteresis);
    }
}

void Main::setDisplay(const DisplayValues &values)
{
    device.display = values;
    const ProductShape &product = device.product;
    Window.comBoxPhyOut1->setCurrentIndex(product.indexOfCode(values.ch1Quantity));
    Window.comBoxPhyOut2->setCurrentIndex(product.indexOfCode(values.ch2Quantity));
    // A product without analog outputs keeps its range combos empty and its scales as they are.
    const auto showOutput = [this](const std::optional<AnalogOutput> &out, QComboBox *range, ReadField &high,
                                   ReadField &low) {
        if (!out || !device.hasAnalogOutputs())
            return;
        const ProductShape &product = device.product;
        range->setCurrentIndex(product.analogType == Constant::curr ? 0 : out->voltageRangeIndex());
        high.load(out->highScale);
        low.load(out->lowScale);
    };
    showOutput(values.out1, Window.comBoxAnalogOut1, readFields->highScale1, readFields->lowScale1);
    showOutput(values.out2, Window.comBoxAnalogOut2, readFields->highScale2, readFields->lowScale2);
    Window.comBoxPhyOut3->setCurrentIndex(product.indexOfCode(values.line3Quantity));
    Window.comBoxFilter->setCurrentIndex(values.filter);
}
