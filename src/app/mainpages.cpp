#include "constant.h"
#include "main.h"
#include "timechart.h"
#include "values.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

template <typename T> std::optional<T> entry(const QList<T> &list, int i)
{
    return i >= 0 && i < list.size() ? std::optional<T>(list.at(i)) : std::nullopt;
}

// An index beyond the entries leaves the combo with no selection, as QComboBox does.
void setIndex(QComboBox *combo, std::optional<int> index)
{
    if (index)
        combo->setCurrentIndex(*index);
}

// The integer spin boxes take a real truncated toward zero, within their range. Not a number
// is no value at all: the box keeps what it shows.
void setTruncated(QSpinBox *box, std::optional<double> value)
{
    if (!value || std::isnan(*value))
        return;
    box->setValue(int(std::clamp(std::trunc(*value), double(box->minimum()), double(box->maximum()))));
}

void setOffset(QDoubleSpinBox *box, std::optional<int> negative, std::optional<int> positive)
{
    if (negative && positive)
        box->setValue(Values::offsetFromPair(quint16(*negative), quint16(*positive)));
}

const QStringList &unitsOf(int unitType)
{
    return unitType == 0 ? Constant::measureMetricUnit : Constant::measureImperialUnit;
}

// "FPTemp: frost point temperature (℃)"; quantity is a measureName entry.
QString explained(const QString &name, int quantity, const QString &unit)
{
    const QString text = name + ": " + Constant::measureFullName.value(quantity);
    return unit.isEmpty() ? text : text + " (" + unit + ")";
}

} // namespace

void Main::setMeasurePhy(int ch1, int ch2)
{
    channelQuantity = {product.measureNameOfCode(ch1), product.measureNameOfCode(ch2)};
    showChannels();
}

void Main::setUnit(int unitType)
{
    shownUnits = unitType;
    const QStringList &units = unitsOf(unitType);
    // Dew-point products show PPMv and PPMw on labels 5 and 6, and hide labels 7 to 9.
    const QStringList shown = product.dewPointSet ? units.mid(0, 4) + QStringList{"PPMv", "PPMw"} : units;
    for (int i = 0; i < shown.size() && i < labelMeasureUnitArray.size(); ++i) {
        labelMeasureUnitArray.at(i)->setText(shown.at(i));
        labelMeasureUnitArray.at(i)->adjustSize();
    }
    explainQuantities();
    showChannels();
}

void Main::explainQuantities()
{
    for (int i = 0; i < labelMeasureTitleArray.size(); ++i) {
        // Dew-point products show PPMv and PPMw on labels 5 and 6.
        const int quantity = product.dewPointSet && (i == 4 || i == 5) ? i + 5 : i;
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

void Main::setConfig(const QList<int> &intArray, const QList<double> &floatArray)
{
    const auto at = [&intArray](int i) { return entry(intArray, i); };
    setIndex(Window.comBoxDisplayMode, at(0));
    setIndex(Window.comBoxUnitSelection, at(1));
    setOffset(Window.doubleSpinBoxTempOffset, at(2), at(3));
    setOffset(Window.doubleSpinBoxRelHumOffset, at(4), at(5));
    if (modbusFlag) {
        if (const auto id = at(6))
            Window.spinBoxDeviceID->setValue(*id);
        setIndex(Window.comBoxBaudRate, at(7));
        setIndex(Window.comBoxDataFrame, at(8));
    }
    if (alarmFlag) {
        if (const auto code = at(9))
            Window.comBoxPhyQuantity->setCurrentIndex(product.indexOfCode(*code));
        setIndex(Window.comBoxActivate, at(10));
        if (const auto delay = at(11))
            Window.spinBoxDelay->setValue(*delay);
        setIndex(Window.comBoxLatch, at(12));
        setTruncated(Window.spinBoxSetpoint, entry(floatArray, 0));
        setTruncated(Window.spinBoxHysteresis, entry(floatArray, 1));
    }
}

void Main::setDisplay(int ch1, int ch2, const QList<int> &intValue, const QList<double> &ch1Float,
                      const QList<double> &ch2Float)
{
    Window.comBoxPhyOut1->setCurrentIndex(product.indexOfCode(ch1));
    Window.comBoxPhyOut2->setCurrentIndex(product.indexOfCode(ch2));
    setTruncated(Window.spinBoxHighScaleOut1, entry(ch1Float, 0));
    setTruncated(Window.spinBoxLowScaleOut1, entry(ch1Float, 1));
    setTruncated(Window.spinBoxHighScaleOut2, entry(ch2Float, 0));
    setTruncated(Window.spinBoxLowScaleOut2, entry(ch2Float, 1));

    const auto at = [&intValue](int i) { return entry(intValue, i); };
    if (product.analogType == Constant::curr) {
        Window.comBoxAnalogOut1->setCurrentIndex(0);
        Window.comBoxAnalogOut2->setCurrentIndex(0);
    } else if (product.analogType == Constant::volt) {
        // The upper and lower range words add up to the range's top voltage; any other sum is the
        // first range.
        const auto range = [&at](int first) -> std::optional<int> {
            if (!at(first) || !at(first + 1))
                return std::nullopt;
            return Constant::outputSelection.value(*at(first) + *at(first + 1), 0);
        };
        setIndex(Window.comBoxAnalogOut1, range(0));
        setIndex(Window.comBoxAnalogOut2, range(2));
    }
    if (const auto code = at(4))
        Window.comBoxPhyOut3->setCurrentIndex(product.indexOfCode(*code));
    setIndex(Window.comBoxFilter, at(5));
}
