#include "devicereport.h"

#include "clioptions.h"
#include "device/livereading.h"
#include "files/floattext.h"
#include "line/linetext.h"
#include "model/constant.h"
#include "model/values.h"
#include "readingreport.h"

#include <QJsonValue>
#include <cmath>

namespace DeviceReport {

namespace {

const QString notRead = "not read";

// A coded setting: its code and the name the settings pages give it, if they have one.
struct Coded
{
    int code;
    std::optional<QString> name;
};

Coded coded(int code, const QStringList &names)
{
    return {code, code >= 0 && code < names.size() ? std::optional<QString>(names.at(code)) : std::nullopt};
}

// A quantity code as the product names it.
Coded quantity(const DeviceModel &device, int code)
{
    const int entry = device.product.measureNameOfCode(code);
    return {code, entry >= 0 ? std::optional<QString>(Constant::measureName.at(entry)) : std::nullopt};
}

QJsonObject codeJson(const Coded &value)
{
    return {{"code", value.code}, {"name", value.name ? QJsonValue(*value.name) : QJsonValue()}};
}

QString codeText(const Coded &value)
{
    return value.name.value_or(QString("code %1 (unknown)").arg(value.code));
}

QString unitOf(const DeviceModel &device, int quantityCode)
{
    const auto label = LivePoll::outputLabel(device, quantityCode);
    return label ? label->unit : QString();
}

// Not finite (a NaN the device holds) is no number JSON can carry: null, as an unread value.
QJsonValue number(std::optional<float> value)
{
    if (!value || !std::isfinite(*value))
        return QJsonValue();
    return FloatText::asDecimal(*value);
}

QJsonObject measure(std::optional<float> value, const QString &unit)
{
    return {{"value", number(value)}, {"unit", unit}};
}

QJsonObject measure(double value, const QString &unit)
{
    return {{"value", value}, {"unit", unit}};
}

QString measureText(std::optional<float> value, const QString &unit)
{
    if (!value)
        return notRead;
    return (FloatText::shortest(*value) + ' ' + unit).trimmed();
}

QString measureText(double value, const QString &unit)
{
    return (FloatText::shortest(value) + ' ' + unit).trimmed();
}

QString temperatureUnit(const DeviceModel &device)
{
    return LivePoll::label(0, device.configuration.unit)->unit;
}

QString humidityUnit(const DeviceModel &device)
{
    return LivePoll::label(1, device.configuration.unit)->unit;
}

QString outputKind(int analogType)
{
    return analogType == Constant::curr ? "current" : analogType == Constant::volt ? "voltage" : "none";
}

QJsonValue rangeJson(const AnalogOutput &out, int analogType)
{
    const auto index = out.exactRangeIndex(analogType);
    return QJsonObject{{"upper", out.upperRange},
                       {"lower", out.lowerRange},
                       {"name", index ? QJsonValue(Constant::rangeNames(analogType).at(*index)) : QJsonValue()}};
}

QString rangeText(const AnalogOutput &out, int analogType)
{
    const auto index = out.exactRangeIndex(analogType);
    if (index)
        return Constant::rangeNames(analogType).at(*index);
    return QString("words %1, %2 (no range of a %3 output)")
        .arg(out.upperRange)
        .arg(out.lowerRange)
        .arg(outputKind(analogType));
}

QString dateText(const Values::Date &date)
{
    return QString("%1-%2-%3")
        .arg(date.year, 4, 10, QChar('0'))
        .arg(date.month, 2, 10, QChar('0'))
        .arg(date.day, 2, 10, QChar('0'));
}

class Sections
{
public:
    void heading(const QString &text) { list << text; }
    void add(const QString &name, const QString &value) { list << QString("  %1 %2").arg(name, -20).arg(value); }
    QStringList list;
};

QJsonObject outputJson(const DeviceModel &device, int quantityCode, const std::optional<AnalogOutput> &out)
{
    QJsonObject channel{{"quantity", codeJson(quantity(device, quantityCode))}};
    if (!device.hasAnalogOutputs())
        return channel;
    const QString unit = unitOf(device, quantityCode);
    if (!out) {
        channel.insert("range", QJsonValue());
        channel.insert("highScale", measure(std::nullopt, unit));
        channel.insert("lowScale", measure(std::nullopt, unit));
        return channel;
    }
    channel.insert("range", rangeJson(*out, device.product.analogType));
    channel.insert("highScale", measure(out->highScale, unit));
    channel.insert("lowScale", measure(out->lowScale, unit));
    return channel;
}

void outputLines(Sections &s, const DeviceModel &device, const QString &name, int quantityCode,
                 const std::optional<AnalogOutput> &out)
{
    s.add(name + " quantity", codeText(quantity(device, quantityCode)));
    if (!device.hasAnalogOutputs())
        return;
    const QString unit = unitOf(device, quantityCode);
    s.add(name + " range", out ? rangeText(*out, device.product.analogType) : notRead);
    s.add(name + " high scale", measureText(out ? out->highScale : std::nullopt, unit));
    s.add(name + " low scale", measureText(out ? out->lowScale : std::nullopt, unit));
}

} // namespace

QStringList lines(const ConnectInfo &line, const DeviceModel &device)
{
    Sections s;
    const Identity &identity = device.identity;
    s.heading(QString("Device %1 on %2, %3 baud %4")
                  .arg(line.id)
                  .arg(line.portName)
                  .arg(Constant::baudRate.value(line.baudRateIndex))
                  .arg(CliOptions::frameName(line.dataFrameIndex)));
    s.heading("Identity");
    s.add("Product type", QString::number(identity.prodType));
    s.add("Mode", identity.prodMode == device.product.prodMode
                      ? QString::number(device.product.prodMode)
                      : QString("%1 (the device reports %2)").arg(device.product.prodMode).arg(identity.prodMode));
    s.add("Analog outputs", outputKind(device.product.analogType));
    s.add("Alarm relay", device.hasAlarm() ? QString("yes (function %1)").arg(identity.relayFunction) : "no");
    s.add("Switches", QString("0x%1").arg(identity.switchState, 4, 16, QChar('0')));
    s.add("Sensor memory", device.sensor ? "yes" : "no");
    if (device.sensor) {
        s.add("Sensor point", QString::number(device.sensor->point));
        s.add("Sensor type", device.sensor->typeName());
        s.add("Sensor serial", Values::printable(device.sensor->serialNo));
    }

    const ConfigurationValues &c = device.configuration;
    s.heading("Configuration");
    s.add("Display mode", codeText(coded(c.displayMode, Constant::displayModeName)));
    s.add("Unit", codeText(coded(c.unit, Constant::unitName)));
    s.add("Temperature offset", measureText(c.tempOffset, temperatureUnit(device)));
    s.add("Humidity offset", measureText(c.relHumOffset, humidityUnit(device)));
    if (device.hasModbusSettings() && c.modbus) {
        s.add("Modbus ID", QString::number(c.modbus->address));
        s.add("Baud rate", Constant::baudRate.value(c.modbus->baudRateIndex) > 0
                               ? QString::number(Constant::baudRate.at(c.modbus->baudRateIndex))
                               : QString("index %1 (unknown)").arg(c.modbus->baudRateIndex));
        const QString frame = CliOptions::frameName(c.modbus->dataFrameIndex);
        s.add("Data frame", frame.isEmpty() ? QString("index %1 (unknown)").arg(c.modbus->dataFrameIndex) : frame);
    }
    if (device.hasAlarm() && c.alarm) {
        const AlarmSettings &a = *c.alarm;
        const QString unit = unitOf(device, a.quantityCode);
        s.add("Alarm quantity", codeText(quantity(device, a.quantityCode)));
        s.add("Alarm activation", codeText(coded(a.activation, Constant::activationName)));
        s.add("Alarm delay", QString("%1 s").arg(a.delay));
        s.add("Alarm latch", codeText(coded(a.latch, Constant::latchName)));
        s.add("Alarm setpoint", measureText(a.setpoint, unit));
        s.add("Alarm hysteresis", measureText(a.hysteresis, unit));
    }

    const DisplayValues &d = device.display;
    s.heading("Display");
    outputLines(s, device, "OUT1", d.ch1Quantity, d.out1);
    outputLines(s, device, "OUT2", d.ch2Quantity, d.out2);
    s.add("Line 3 quantity", codeText(quantity(device, d.line3Quantity)));
    s.add("Filter", codeText(coded(d.filter, Constant::filterName)));

    const DeviceInfo &info = device.info;
    s.heading("Device info");
    s.add("Model", Values::printable(info.model));
    s.add("Firmware", Values::printable(info.firmware));
    s.add("Serial number", Values::printable(info.serialNo));
    s.add("Calibration date",
          dateText(info.calibration) + (info.calibration.isValid() ? "" : " (not a calendar date)"));
    return s.list;
}

QJsonObject json(const ConnectInfo &line, const DeviceModel &device)
{
    const Identity &identity = device.identity;
    QJsonObject object{{"port", line.portName},
                       {"id", line.id},
                       {"baud", Constant::baudRate.value(line.baudRateIndex)},
                       {"frame", CliOptions::frameName(line.dataFrameIndex)}};
    object.insert("identity", QJsonObject{{"productType", identity.prodType},
                                          {"modeReported", identity.prodMode},
                                          {"mode", device.product.prodMode},
                                          {"analogOutputs", outputKind(device.product.analogType)},
                                          {"relayFunction", identity.relayFunction},
                                          {"switchState", identity.switchState},
                                          {"sensorMemory", device.sensor.has_value()}});
    if (device.sensor)
        object.insert("sensor", QJsonObject{{"point", device.sensor->point},
                                            {"ability", device.sensor->ability},
                                            {"type", device.sensor->typeName()},
                                            {"serial", device.sensor->serialNo}});

    const ConfigurationValues &c = device.configuration;
    QJsonObject configuration{{"displayMode", codeJson(coded(c.displayMode, Constant::displayModeName))},
                              {"unit", codeJson(coded(c.unit, Constant::unitName))},
                              {"temperatureOffset", measure(c.tempOffset, temperatureUnit(device))},
                              {"humidityOffset", measure(c.relHumOffset, humidityUnit(device))}};
    if (device.hasModbusSettings() && c.modbus) {
        const int baud = Constant::baudRate.value(c.modbus->baudRateIndex);
        const QString frame = CliOptions::frameName(c.modbus->dataFrameIndex);
        configuration.insert("modbus", QJsonObject{{"id", c.modbus->address},
                                                   {"baud", baud > 0 ? QJsonValue(baud) : QJsonValue()},
                                                   {"baudIndex", c.modbus->baudRateIndex},
                                                   {"frame", frame.isEmpty() ? QJsonValue() : QJsonValue(frame)},
                                                   {"frameIndex", c.modbus->dataFrameIndex}});
    }
    if (device.hasAlarm() && c.alarm) {
        const AlarmSettings &a = *c.alarm;
        const QString unit = unitOf(device, a.quantityCode);
        configuration.insert("alarm",
                             QJsonObject{{"quantity", codeJson(quantity(device, a.quantityCode))},
                                         {"activation", codeJson(coded(a.activation, Constant::activationName))},
                                         {"delay", measure(double(a.delay), "s")},
                                         {"latch", codeJson(coded(a.latch, Constant::latchName))},
                                         {"setpoint", measure(a.setpoint, unit)},
                                         {"hysteresis", measure(a.hysteresis, unit)}});
    }
    object.insert("configuration", configuration);

    const DisplayValues &d = device.display;
    object.insert("display", QJsonObject{{"out1", outputJson(device, d.ch1Quantity, d.out1)},
                                         {"out2", outputJson(device, d.ch2Quantity, d.out2)},
                                         {"line3", codeJson(quantity(device, d.line3Quantity))},
                                         {"filter", codeJson(coded(d.filter, Constant::filterName))}});

    const DeviceInfo &info = device.info;
    object.insert("deviceInfo", QJsonObject{{"model", info.model},
                                            {"firmware", info.firmware},
                                            {"serial", info.serialNo},
                                            {"calibrationDate", dateText(info.calibration)},
                                            {"calibrationDateValid", info.calibration.isValid()}});
    return object;
}

Mqtt::DeviceInfo mqttInfo(const ConnectInfo &line, const DeviceModel &device)
{
    Mqtt::DeviceInfo info;
    info.serial = device.info.serialNo;
    info.model = device.info.model;
    info.firmware = device.info.firmware;
    info.productType = device.identity.prodType;
    info.mode = device.product.prodMode;
    info.units = device.configuration.unit == 0 ? "metric" : "imperial";
    info.id = line.id;
    info.baudRate = Constant::baudRate.value(line.baudRateIndex);
    info.frame = LineText::frameName(line.dataFrameIndex);
    info.sensor = device.sensor ? device.sensor->typeName() : QString();
    info.calibrationDate = device.info.calibration.isValid() ? dateText(device.info.calibration) : QString();
    info.quantities = ReadingReport::carried(device);
    return info;
}

} // namespace DeviceReport
