#include "settings/writablesettings.h"

#include "line/linesettings.h"
#include "model/constant.h"
#include "model/deviceid.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace WritableSettings {

namespace {

using HeldOf = std::function<Held(const DeviceModel &)>;
using NamesOf = std::function<QStringList(const DeviceModel &)>;

// A setting with how it is read from a device model and, for a choice, the names it takes.
struct Entry
{
    Setting setting;
    HeldOf held;
    NamesOf names;
};

constexpr int maxAlarmDelay = 3600;

Held value(double v)
{
    return {v, {}};
}

Held none(const QString &problem)
{
    return {std::nullopt, problem};
}

Held choiceHeld(int index, const QStringList &names)
{
    if (index < names.size())
        return value(index);
    return none(QString("reads %1, which is none of %2").arg(index).arg(names.join(", ")));
}

Held quantityHeld(int code, const ProductShape &product)
{
    const int index = product.indexOfCode(code);
    if (index >= 0)
        return value(index);
    return none(QString("reads the quantity code %1, which this product does not list").arg(code));
}

Held floatHeld(const std::optional<float> &read)
{
    if (!read)
        return none("was not read from the device");
    if (std::isnan(*read))
        return none("reads as not a number");
    return value(*read);
}

// The range an output's two words name exactly: a current output holds 20, 0; a voltage output
// 1, 5 or 10, then 0. Other words would not be written back as they are.
Held rangeHeld(const std::optional<AnalogOutput> &out, const ProductShape &product)
{
    if (!out)
        return none("was not read from the device");
    if (const auto index = out->exactRangeIndex(product.analogType))
        return value(*index);
    return none(QString("reads the range words %1, %2, which name no range of this output")
                    .arg(out->upperRange)
                    .arg(out->lowerRange));
}

QStringList quantityNames(const DeviceModel &device)
{
    return device.product.quantityNames;
}

QStringList rangeNames(const DeviceModel &device)
{
    return Constant::rangeNames(device.product.analogType);
}

NamesOf fixed(const QStringList &names)
{
    return [names](const DeviceModel &) { return names; };
}

const ModbusSettings &modbus(const DeviceModel &d)
{
    static const ModbusSettings unread;
    return d.configuration.modbus ? *d.configuration.modbus : unread;
}

const AlarmSettings &alarm(const DeviceModel &d)
{
    static const AlarmSettings unread;
    return d.configuration.alarm ? *d.configuration.alarm : unread;
}

const std::optional<AnalogOutput> &output(const DeviceModel &d, int channel)
{
    return channel == 1 ? d.display.out1 : d.display.out2;
}

QVector<Entry> outputEntries(int channel, int command)
{
    const QString prefix = QString("out%1_").arg(channel);
    return {
        {{prefix + "quantity", command, 0, Kind::Choice, Needs::Nothing},
         [channel](const DeviceModel &d) {
             return quantityHeld(channel == 1 ? d.display.ch1Quantity : d.display.ch2Quantity, d.product);
         },
         quantityNames},
        {{prefix + "range", command, 1, Kind::Choice, Needs::AnalogOutputs},
         [channel](const DeviceModel &d) { return rangeHeld(output(d, channel), d.product); },
         rangeNames},
        {{prefix + "high_scale", command, 2, Kind::Real, Needs::AnalogOutputs},
         [channel](const DeviceModel &d) {
             const auto &out = output(d, channel);
             return floatHeld(out ? out->highScale : std::nullopt);
         },
         {}},
        {{prefix + "low_scale", command, 3, Kind::Real, Needs::AnalogOutputs},
         [channel](const DeviceModel &d) {
             const auto &out = output(d, channel);
             return floatHeld(out ? out->lowScale : std::nullopt);
         },
         {}},
    };
}

const QVector<Entry> &entries()
{
    static const QVector<Entry> table = [] {
        QVector<Entry> t{
            {{"display_mode", Constant::displayModeApply, 0, Kind::Choice, Needs::Nothing},
             [](const DeviceModel &d) { return choiceHeld(d.configuration.displayMode, Constant::displayModeName); },
             fixed(Constant::displayModeName)},
            {{"unit", Constant::unitApply, 0, Kind::Choice, Needs::Nothing},
             [](const DeviceModel &d) { return choiceHeld(d.configuration.unit, Constant::unitName); },
             fixed(Constant::unitName)},
            {{"temp_offset", Constant::tempOffsetApply, 0, Kind::Offset, Needs::Nothing},
             [](const DeviceModel &d) { return value(d.configuration.tempOffset); },
             {}},
            {{"rh_offset", Constant::relHumOffsetApply, 0, Kind::Offset, Needs::Nothing},
             [](const DeviceModel &d) { return value(d.configuration.relHumOffset); },
             {}},
            {{"modbus_id", Constant::modbusConnectApply, 0, Kind::Whole, Needs::ModbusSettings, DeviceId::first,
              DeviceId::last},
             [](const DeviceModel &d) { return value(modbus(d).address); },
             {}},
            {{"baud", Constant::modbusConnectApply, 1, Kind::BaudRate, Needs::ModbusSettings},
             [](const DeviceModel &d) {
                 const int index = modbus(d).baudRateIndex;
                 return index < Constant::baudRate.size()
                            ? value(index)
                            : none(QString("reads the baud-rate index %1, which names no baud rate").arg(index));
             },
             {}},
            {{"frame", Constant::modbusConnectApply, 2, Kind::DataFrame, Needs::ModbusSettings},
             [](const DeviceModel &d) {
                 const int index = modbus(d).dataFrameIndex;
                 return index < Constant::parity.size()
                            ? value(index)
                            : none(QString("reads the data-frame index %1, which names no data frame").arg(index));
             },
             {}},
            {{"alarm_quantity", Constant::alarmApply, 0, Kind::Choice, Needs::AlarmRelay},
             [](const DeviceModel &d) { return quantityHeld(alarm(d).quantityCode, d.product); },
             quantityNames},
            {{"alarm_activation", Constant::alarmApply, 1, Kind::Choice, Needs::AlarmRelay},
             [](const DeviceModel &d) { return choiceHeld(alarm(d).activation, Constant::activationName); },
             fixed(Constant::activationName)},
            {{"alarm_setpoint", Constant::alarmApply, 2, Kind::Real, Needs::AlarmRelay},
             [](const DeviceModel &d) { return floatHeld(alarm(d).setpoint); },
             {}},
            {{"alarm_hysteresis", Constant::alarmApply, 3, Kind::Real, Needs::AlarmRelay},
             [](const DeviceModel &d) { return floatHeld(alarm(d).hysteresis); },
             {}},
            {{"alarm_delay", Constant::alarmApply, 4, Kind::Whole, Needs::AlarmRelay, 0, maxAlarmDelay},
             [](const DeviceModel &d) {
                 const int delay = alarm(d).delay;
                 return delay <= maxAlarmDelay
                            ? value(delay)
                            : none(QString("reads %1, beyond %2 seconds").arg(delay).arg(maxAlarmDelay));
             },
             {}},
            {{"alarm_latch", Constant::alarmApply, 5, Kind::Choice, Needs::AlarmRelay},
             [](const DeviceModel &d) { return choiceHeld(alarm(d).latch, Constant::latchName); },
             fixed(Constant::latchName)},
        };
        t += outputEntries(1, Constant::out1Apply);
        t += outputEntries(2, Constant::out2Apply);
        t += {{{"line3_quantity", Constant::out3Apply, 0, Kind::Choice, Needs::Nothing},
               [](const DeviceModel &d) { return quantityHeld(d.display.line3Quantity, d.product); },
               quantityNames},
              {{"filter", Constant::filterApply, 0, Kind::Choice, Needs::Nothing},
               [](const DeviceModel &d) { return choiceHeld(d.display.filter, Constant::filterName); },
               fixed(Constant::filterName)}};
        return t;
    }();
    return table;
}

const Entry &entryOf(const Setting &setting)
{
    for (const Entry &entry : entries())
        if (entry.setting.key == setting.key)
            return entry;
    // Every setting comes from the table.
    Q_ASSERT(false);
    return entries().first();
}

// A name as it is compared: lower case, without spaces.
QString folded(const QString &name)
{
    return name.toLower().remove(' ');
}

// "Temp (T)" is also "Temp" and "T"; "Increasing(Hi)" also "Increasing" and "Hi".
QStringList namesFor(const QString &name)
{
    QStringList forms{folded(name)};
    const int open = name.indexOf('(');
    if (open > 0 && name.endsWith(')'))
        forms << folded(name.left(open)) << folded(name.mid(open + 1, name.size() - open - 2));
    return forms;
}

bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= '0' && c <= '9'; });
}

std::optional<double> fail(QString *error, const Setting &setting, const QString &text, const QString &takes)
{
    *error = QString("%1: \"%2\" is not %3").arg(setting.key, text, takes);
    return std::nullopt;
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    // QString::toDouble reads the C locale's numbers only: "1,5" is refused, not misread.
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The shortest text that reads back as the same float: 12.7, not 12.699999809.
QString floatText(float v)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

double hundredths(double v)
{
    return std::round(v * 100.0);
}

std::optional<double> parseChoice(const Setting &setting, const QString &text, const QStringList &names, QString *error)
{
    const QString wanted = folded(text);
    for (int i = 0; i < names.size(); ++i)
        if (namesFor(names.at(i)).contains(wanted))
            return i;
    const QString index = text.trimmed();
    if (isDigits(index) && index.size() < 4 && index.toInt() < names.size())
        return index.toInt();
    const QString takes = names.size() == 1
                              ? names.first() + " or 0"
                              : QString("one of %1 or 0 to %2").arg(names.join(", ")).arg(names.size() - 1);
    return fail(error, setting, text, takes);
}

} // namespace

const QVector<Setting> &all()
{
    static const QVector<Setting> settings = [] {
        QVector<Setting> list;
        for (const Entry &entry : entries())
            list.append(entry.setting);
        return list;
    }();
    return settings;
}

const Setting *find(const QString &key)
{
    for (const Setting &setting : all())
        if (setting.key == key)
            return &setting;
    return nullptr;
}

QString keyList()
{
    QStringList keys;
    for (const Setting &setting : all())
        keys << setting.key;
    return keys.join(", ");
}

bool isOffered(const Setting &setting, const DeviceModel &device)
{
    switch (setting.needs) {
    case Needs::Nothing:
        return true;
    case Needs::ModbusSettings:
        return device.hasModbusSettings();
    case Needs::AlarmRelay:
        return device.hasAlarm();
    case Needs::AnalogOutputs:
        return device.hasAnalogOutputs();
    }
    return false;
}

QString lackText(const Setting &setting)
{
    switch (setting.needs) {
    case Needs::Nothing:
        break;
    case Needs::ModbusSettings:
        return "has no Modbus settings";
    case Needs::AlarmRelay:
        return "has no alarm relay";
    case Needs::AnalogOutputs:
        return "has no analog outputs";
    }
    return {};
}

bool isNumber(const Setting &setting)
{
    return setting.kind != Kind::Choice && setting.kind != Kind::DataFrame;
}

bool movesDevice(const Setting &setting)
{
    return setting.command == Constant::modbusConnectApply;
}

Held held(const Setting &setting, const DeviceModel &device)
{
    return entryOf(setting).held(device);
}

std::optional<double> parse(const Setting &setting, const QString &given, const DeviceModel &device, QString *error)
{
    const QString text = given.trimmed();
    switch (setting.kind) {
    case Kind::Choice:
        return parseChoice(setting, given, entryOf(setting).names(device), error);
    case Kind::Whole:
        if (isDigits(text) && text.size() < 6 && text.toInt() >= setting.low && text.toInt() <= setting.high)
            return text.toInt();
        return fail(error, setting, given, QString("a whole number from %1 to %2").arg(setting.low).arg(setting.high));
    case Kind::Offset: {
        // The device holds hundredths: a finer value would not read back as given.
        const auto v = number(text);
        if (v && std::fabs(hundredths(*v) - *v * 100.0) < 1e-6)
            return *v;
        return fail(error, setting, given, "a number with at most two decimals, e.g. -1.5");
    }
    case Kind::Real: {
        const auto v = number(text);
        if (v && std::isfinite(float(*v)))
            return *v;
        return fail(error, setting, given, "a number, e.g. 30 or -12.5");
    }
    case Kind::BaudRate: {
        const int index = isDigits(text) && text.size() < 7 ? Constant::baudRate.indexOf(text.toInt()) : -1;
        if (index >= 0)
            return index;
        QStringList rates;
        for (const int rate : Constant::baudRate)
            rates << QString::number(rate);
        return fail(error, setting, given, "one of " + rates.join(", "));
    }
    case Kind::DataFrame:
        if (const auto index = LineSettings::frameIndex(text))
            return *index;
        QStringList names;
        for (int i = 0; i < Constant::parity.size(); ++i)
            names << LineSettings::frameName(i);
        return fail(error, setting, given, QString("one of %1 or 0 to %2").arg(names.join(", ")).arg(names.size() - 1));
    }
    return std::nullopt;
}

std::optional<double> fromJson(const Setting &setting, const QJsonValue &json, const DeviceModel &device,
                               QString *error)
{
    if (json.isString())
        return parse(setting, json.toString(), device, error);
    if (json.isDouble())
        return parse(setting, shortest(json.toDouble()), device, error);
    *error = QString("%1: a name or a number is wanted, not %2")
                 .arg(setting.key, json.isNull()   ? "null"
                                   : json.isBool() ? "true or false"
                                                   : "a list or an object");
    return std::nullopt;
}

QString text(const Setting &setting, double v, const DeviceModel &device)
{
    switch (setting.kind) {
    case Kind::Choice:
        return entryOf(setting).names(device).value(int(v));
    case Kind::Whole:
        return QString::number(int(v));
    case Kind::Offset:
        return shortest(hundredths(v) / 100.0 + 0.0);
    case Kind::Real:
        return floatText(float(v));
    case Kind::BaudRate:
        return QString::number(Constant::baudRate.value(int(v)));
    case Kind::DataFrame:
        return LineSettings::frameName(int(v));
    }
    return {};
}

QJsonValue toJson(const Setting &setting, double v, const DeviceModel &device)
{
    switch (setting.kind) {
    case Kind::Choice:
    case Kind::DataFrame:
        return text(setting, v, device);
    case Kind::Whole:
    case Kind::BaudRate:
        return text(setting, v, device).toInt();
    case Kind::Offset:
        return hundredths(v) / 100.0 + 0.0;
    case Kind::Real: {
        // The shortest decimal that is still the same float, unless reading it back as a double
        // and then as a float could land elsewhere.
        const float exact = float(v);
        const double decimal = floatText(exact).toDouble();
        return float(decimal) == exact ? decimal : double(exact);
    }
    }
    return {};
}

QString heldText(const Setting &setting, const Held &held, const DeviceModel &device)
{
    return held.value ? text(setting, *held.value, device) : "(" + held.problem + ")";
}

bool same(const Setting &setting, double a, double b)
{
    switch (setting.kind) {
    case Kind::Offset:
        return hundredths(a) == hundredths(b);
    case Kind::Real:
        return float(a) == float(b);
    default:
        return a == b;
    }
}

} // namespace WritableSettings
