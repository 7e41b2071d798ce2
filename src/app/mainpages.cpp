#include "mainwindow.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "timechart.h"
#include "translations.h"

#include <QLabel>

namespace {

const QStringList &unitsOf(int unitType)
{
    return unitType == 0 ? Constant::measureMetricUnit : Constant::measureImperialUnit;
}

// "FPTemp: frost point temperature (℃)"; quantity is a measureName entry.
QString explained(const QString &name, int quantity, const QString &unit)
{
    const QString text = name + ": " + constantText(Constant::measureFullName.value(quantity));
    return unit.isEmpty() ? text : text + " (" + unit + ")";
}

} // namespace

void Main::prepareDevicePages()
{
    Window.spinBoxDeviceID->setRange(DeviceId::first, DeviceId::last);
    startState = std::make_unique<FormSnapshot>(QList<QWidget *>{Window.tab, Window.tab_2, Window.tab_3, Window.tab_4});
    readFields = std::make_unique<ReadFields>(Window);
}

Main::ReadFields::ReadFields(Ui_Main &form)
    // The pages' names, as the refusals of their read fields name them.
    : tempOffset(form.doubleSpinBoxTempOffset, Main::tr("Temp Offset"), Main::tr("Configuration")),
      relHumOffset(form.doubleSpinBoxRelHumOffset, Main::tr("RelHum Offset"), Main::tr("Configuration")),
      deviceId(form.spinBoxDeviceID, Main::tr("Device ID"), Main::tr("Configuration")),
      setpoint(form.spinBoxSetpoint, Main::tr("Setpoint"), Main::tr("Configuration")),
      hysteresis(form.spinBoxHysteresis, Main::tr("Hysteresis"), Main::tr("Configuration")),
      delay(form.spinBoxDelay, Main::tr("Delay"), Main::tr("Configuration")),
      highScale1(form.spinBoxHighScaleOut1, Main::tr("OUT1 High Scale"), Main::tr("Display")),
      lowScale1(form.spinBoxLowScaleOut1, Main::tr("OUT1 Low Scale"), Main::tr("Display")),
      highScale2(form.spinBoxHighScaleOut2, Main::tr("OUT2 High Scale"), Main::tr("Display")),
      lowScale2(form.spinBoxLowScaleOut2, Main::tr("OUT2 Low Scale"), Main::tr("Display"))
{
}

void Main::showStartState()
{
    startState->restore();
    for (ReadField *field : readFields->all())
        field->clear();
    device = DeviceModel();
    setWindowTitle(title);
    // The form's own legend stays; the chart's axes lose the earlier device's quantities.
    channelQuantity = {-1, -1};
    shownUnits = 0;
    plot->setChannelTitles(QString(), QString());
}

void Main::setMeasurePhy(int ch1, int ch2)
{
    channelQuantity = {device.product.measureNameOfCode(ch1), device.product.measureNameOfCode(ch2)};
    showChannels();
}

void Main::setUnit(int unitType)
{
    shownUnits = unitType;
    const QStringList &units = unitsOf(unitType);
    // Dew-point products show PPMv and PPMw on labels 5 and 6, and hide labels 7 to 9.
    const QStringList shown = device.product.dewPointSet ? units.mid(0, 4) + QStringList{"PPMv", "PPMw"} : units;
    for (int i = 0; i < shown.size() && i < labelMeasureUnitArray.size(); ++i)
        labelMeasureUnitArray.at(i)->setText(shown.at(i));
    explainQuantities();
    showChannels();
}

void Main::explainQuantities()
{
    for (int i = 0; i < labelMeasureTitleArray.size(); ++i) {
        const int quantity = device.product.measureNameOfLabel(i);
        QLabel *title = labelMeasureTitleArray.at(i);
        title->setToolTip(explained(title->text(), quantity, labelMeasureUnitArray.at(i)->text()));
    }
}

void Main::showChannels()
{
    const QList<QLabel *> legends{Window.labelChannel1, Window.labelChannel2};
    QStringList axisTitles;
    for (int c = 0; c < legends.size(); ++c) {
        const int quantity = channelQuantity.at(c);
        const QString channel = QString("OUT%1").arg(c + 1);
        if (quantity < 0) {
            legends.at(c)->setText(channel + " ?");
            legends.at(c)->setToolTip(QString());
            axisTitles << channel;
            continue;
        }
        const QString &name = Constant::measureName.at(quantity);
        const QString unit = unitsOf(shownUnits).value(quantity);
        legends.at(c)->setText(channel + " " + name);
        legends.at(c)->setToolTip(explained(name, quantity, unit));
        axisTitles << channel + " " + name + (unit.isEmpty() ? QString() : " [" + unit + "]");
    }
    plot->setChannelTitles(axisTitles.at(0), axisTitles.at(1));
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
