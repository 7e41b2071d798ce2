#include "constant.h"
#include "main.h"
#include "values.h"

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

} // namespace

void Main::setMeasurePhy(int ch1, int ch2)
{
    const auto legend = [this](int code) {
        const int name = product.measureNameOfCode(code);
        return name < 0 ? QString("?") : Constant::measureName.at(name);
    };
    Window.labelChannel1->setText("OUT1 " + legend(ch1));
    Window.labelChannel2->setText("OUT2 " + legend(ch2));
}

void Main::setUnit(int unitType)
{
    const QStringList &units = unitType == 0 ? Constant::measureMetricUnit : Constant::measureImperialUnit;
    // Dew-point products show PPMv and PPMw on labels 5 and 6, and hide labels 7 to 9.
    const QStringList shown = product.dewPointSet ? units.mid(0, 4) + QStringList{"PPMv", "PPMw"} : units;
    for (int i = 0; i < shown.size() && i < labelMeasureUnitArray.size(); ++i) {
        labelMeasureUnitArray.at(i)->setText(shown.at(i));
        labelMeasureUnitArray.at(i)->adjustSize();
    }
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
