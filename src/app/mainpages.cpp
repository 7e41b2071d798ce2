#include "constant.h"
#include "main.h"

#include <algorithm>
#include <cmath>

namespace {

// The integer spin boxes take a real truncated toward zero, within their range.
void setTruncated(QSpinBox *box, double value)
{
    if (std::isnan(value))
        return;
    box->setValue(int(std::clamp(std::trunc(value), double(box->minimum()), double(box->maximum()))));
}

} // namespace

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
        setTruncated(Window.spinBoxSetpoint, alarm.setpoint.value_or(0));
        setTruncated(Window.spinBoxHysteresis, alarm.hysteresis.value_or(0));
    }
}

void Main::setDisplay(const DisplayValues &values)
{
    device.display = values;
    const ProductShape &product = device.product;
    Window.comBoxPhyOut1->setCurrentIndex(product.indexOfCode(values.ch1Quantity));
    Window.comBoxPhyOut2->setCurrentIndex(product.indexOfCode(values.ch2Quantity));
    // A product without analog outputs keeps its range combos empty and its scales as they are.
    const auto showOutput = [this](const std::optional<AnalogOutput> &out, QComboBox *range, QSpinBox *high,
                                   QSpinBox *low) {
        if (!out || !device.hasAnalogOutputs())
            return;
        const ProductShape &product = device.product;
        range->setCurrentIndex(product.analogType == Constant::curr ? 0 : out->voltageRangeIndex());
        setTruncated(high, out->highScale.value_or(0));
        setTruncated(low, out->lowScale.value_or(0));
    };
    showOutput(values.out1, Window.comBoxAnalogOut1, Window.spinBoxHighScaleOut1, Window.spinBoxLowScaleOut1);
    showOutput(values.out2, Window.comBoxAnalogOut2, Window.spinBoxHighScaleOut2, Window.spinBoxLowScaleOut2);
    Window.comBoxPhyOut3->setCurrentIndex(product.indexOfCode(values.line3Quantity));
    Window.comBoxFilter->setCurrentIndex(values.filter);
}
