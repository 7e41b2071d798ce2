#include "device/livereading.h"

#include "model/constant.h"

#include <utility>

namespace LivePoll {

QVector<FloatRead> measurementReads(int prodMode)
{
    switch (prodMode) {
    case Constant::normalMode:
    case Constant::dpMode:
    case Constant::advanceMode:
        return {{Constant::tempFloat, Constant::measureNumber.at(prodMode)}};
    case 3:
        return {{Constant::tempFloat, Constant::measureNumber.at(3)}, {Constant::ppmvFloat, 2}};
    case 4:
        return {{Constant::tempFloat, 1}};
    case 5:
        return {{Constant::relHumFloat, 1}};
    default:
        return {};
    }
}

QVector<int> quantities(int prodMode)
{
    // The measurement block holds the measureName entries in order, a float (4 address units)
    // each, from tempFloat on.
    QVector<int> entries;
    for (const FloatRead &read : measurementReads(prodMode)) {
        const int first = (read.reg - Constant::tempFloat) / 4;
        for (int i = 0; i < read.count; ++i)
            entries.append(first + i);
    }
    return entries;
}

std::optional<LiveReading> poll(Requests &device, int prodMode, const std::function<bool()> &goOn)
{
    const QVector<FloatRead> reads = measurementReads(prodMode);
    LiveReading reading;
    bool ok = !reads.isEmpty();
    for (const FloatRead &r : reads) {
        if (goOn && !goOn())
            return std::nullopt;
        const auto values = device.floats(r.reg, r.count, Values::WordOrder::ABCD);
        ok = values && ok;
        if (values)
            reading.measured += *values;
    }
    if (goOn && !goOn())
        return std::nullopt;
    const auto channels = device.floats(Constant::output1, 2, Values::WordOrder::CDAB);
    if (!channels || !ok)
        return std::nullopt;
    reading.out1 = channels->at(0);
    reading.out2 = channels->at(1);
    return reading;
}

std::optional<QuantityLabel> label(int measureNameIndex, int unitSystem)
{
    if (measureNameIndex < 0 || measureNameIndex >= Constant::measureName.size())
        return std::nullopt;
    const QStringList &units = unitSystem == 0 ? Constant::measureMetricUnit : Constant::measureImperialUnit;
    return QuantityLabel{Constant::measureName.at(measureNameIndex), units.value(measureNameIndex, "ppm"),
                         Constant::measureKey.at(measureNameIndex)};
}

QVector<QuantityLabel> measuredLabels(const DeviceModel &device)
{
    QVector<QuantityLabel> labels;
    for (const int entry : quantities(device.product.prodMode))
        labels.append(*label(entry, device.configuration.unit));
    return labels;
}

std::optional<QuantityLabel> outputLabel(const DeviceModel &device, int quantityCode)
{
    return label(device.product.measureNameOfCode(quantityCode), device.configuration.unit);
}

QStringList columns(const ProductShape &product, int unitSystem, int out1Code, int out2Code)
{
    QStringList names;
    for (const int entry : quantities(product.prodMode)) {
        const QuantityLabel measured = *label(entry, unitSystem);
        names << QString("%1 [%2]").arg(measured.name, measured.unit);
    }
    for (const auto &[output, code] : {std::pair{"OUT1", out1Code}, {"OUT2", out2Code}}) {
        const auto carried = label(product.measureNameOfCode(code), unitSystem);
        names << (carried ? QString("%1 %2 [%3]").arg(output, carried->name, carried->unit) : QString(output));
    }
    return names;
}

QStringList columns(const DeviceModel &device)
{
    return columns(device.product, device.configuration.unit, device.display.ch1Quantity, device.display.ch2Quantity);
}

QVector<float> values(const LiveReading &reading)
{
    return reading.measured + QVector<float>{reading.out1, reading.out2};
}

} // namespace LivePoll
