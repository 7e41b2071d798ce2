#include "readingreport.h"

#include "files/floattext.h"
#include "files/timetext.h"
#include "payload.h"

#include <QStringList>

namespace ReadingReport {

namespace {

QString outputUnit(const DeviceModel &device, int quantityCode)
{
    const auto label = LivePoll::outputLabel(device, quantityCode);
    return label ? label->unit : QString();
}

QString valueText(const QString &name, float value, const QString &unit)
{
    return (name + ' ' + FloatText::shortest(value) + ' ' + unit).trimmed();
}

} // namespace

Mqtt::Reading mqttReading(int id, const DeviceModel &device, const LiveReading &reading, const QDateTime &time)
{
    Mqtt::Reading out;
    out.time = time;
    out.id = id;
    out.serial = device.info.serialNo;
    const QVector<QuantityLabel> labels = LivePoll::measuredLabels(device);
    for (int i = 0; i < labels.size() && i < reading.measured.size(); ++i)
        out.quantities.append({labels.at(i).name, labels.at(i).unit, FloatText::asDecimal(reading.measured.at(i)),
                               labels.at(i).key});
    out.out1 = FloatText::asDecimal(reading.out1);
    out.out2 = FloatText::asDecimal(reading.out2);
    return out;
}

QVector<Mqtt::Quantity> carried(const DeviceModel &device)
{
    QVector<Mqtt::Quantity> list;
    for (const QuantityLabel &label : LivePoll::measuredLabels(device))
        list.append({label.name, label.unit, Mqtt::noValue, label.key});
    const int codes[] = {device.display.ch1Quantity, device.display.ch2Quantity};
    for (int output = 0; output < 2; ++output) {
        const QString name = QString(Mqtt::outputKeys[output]).toUpper();
        const auto label = LivePoll::outputLabel(device, codes[output]);
        list.append({label ? name + ' ' + label->name : name, label ? label->unit : QString(), Mqtt::noValue,
                     Mqtt::outputKeys[output]});
    }
    return list;
}

QString line(const DeviceModel &device, const LiveReading &reading, const QDateTime &time)
{
    QStringList parts{TimeText::isoText(time)};
    const QVector<QuantityLabel> labels = LivePoll::measuredLabels(device);
    for (int i = 0; i < labels.size() && i < reading.measured.size(); ++i)
        parts << valueText(labels.at(i).name, reading.measured.at(i), labels.at(i).unit);
    parts << valueText("OUT1", reading.out1, outputUnit(device, device.display.ch1Quantity))
          << valueText("OUT2", reading.out2, outputUnit(device, device.display.ch2Quantity));
    return parts.join("  ");
}

} // namespace ReadingReport
