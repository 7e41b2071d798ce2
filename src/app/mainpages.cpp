#include "constant.h"
#include "main.h"

void Main::bindReadFields()
{
    const QString configuration = "Configuration";
    const QString display = "Display";
    readFields = std::make_unique<ReadFields>(ReadFields{
        {Window.spinBoxSetpoint, "Setpoint", configuration},
        {Window.spinBoxHysteresis, "Hysteresis", configuration},
        {Window.spinBoxHighScaleOut1, "OUT1 High Scale", display},
        {Window.spinBoxLowScaleOut1, "OUT1 Low Scale", display},
        {Window.spinBoxHighScaleOut2, "OUT2 High Scale", display},
        {Window.spinBoxLowScaleOut2, "OUT2 Low Scale", display},
    });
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
    for (int i = 0; i < shown.size() && i < labelMeasureUnitArray.size(); ++i) {
        labelMeasureUnitArray.at(i)->setText(shown.at(i));
        labelMeasureUnitArray.at(i)->adjustSize();
    }
}

void Main::setConfig(const ConfigurationValues &values)
{
    device.configuration = values;
    Window.comBoxDisplayMode->setCurrentIndex(values.displayMode);
    Window.comBoxUnitSelection->setCurrentIndex(values.unit);
    Window.doubleSpinBoxTempOffset->setValue(values.tempOffset);
    Window.doubleSpinBoxRelHumOffset->setValue(values.relHumOffset);
    if (device.hasModbusSettings() && values.modbus) {
        Window.spinBoxDeviceID->setValue(values.modbus->address);
        Window.comBoxBaudRate->setCurrentIndex(values.modbus->baudRateIndex);
        Window.comBoxDataFrame->setCurrentIndex(values.modbus->dataFrameIndex);
    }
    if (device.hasAlarm() && values.alarm) {
        const AlarmSettings &alarm = *values.alarm;
        Window.comBoxPhyQuantity->setCurrentIndex(device.product.indexOfCode(alarm.quantityCode));
        Window.comBoxActivate->setCurrentIndex(alarm.activation);
        Window.spinBoxDelay->setValue(alarm.delay);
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
