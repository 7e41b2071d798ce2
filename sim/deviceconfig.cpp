#include "deviceconfig.h"

#include "model/constant.h"
#include "model/deviceid.h"
#include "model/producttypes.h"

#include <algorithm>
#include <cmath>
#include <functional>

const QStringList frameNames = {"N81", "N82", "E81", "E82", "O81", "O82"};

namespace {

constexpr int maxTextLength = 16;

const QVector<QPair<Fault, QString>> faultNames = {
    {Fault::None, "none"},   {Fault::Silent, "silent"}, {Fault::Exception, "exception"}, {Fault::BadCrc, "badcrc"},
    {Fault::Short, "short"}, {Fault::Split, "split"},   {Fault::Slow, "slow"},           {Fault::Garbage, "garbage"}};

std::optional<int> intIn(const QString &value, int low, int high)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

// "0" or "1".
std::optional<bool> flagIn(const QString &value)
{
    const auto n = intIn(value, 0, 1);
    return n ? std::optional<bool>(*n == 1) : std::nullopt;
}

std::optional<double> realIn(const QString &value, double low, double high)
{
    bool ok = false;
    const double x = value.toDouble(&ok);
    if (!ok || !(x >= low && x <= high))
        return std::nullopt;
    return x;
}

std::optional<QString> text(const QString &value)
{
    const bool latin1 = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (value.size() > maxTextLength || !latin1)
        return std::nullopt;
    return value;
}

// Sets one key; false when the value is not one the key takes.
using Setter = std::function<bool(DeviceConfig &, const QString &)>;

template <typename T, typename Parse> Setter setter(T DeviceConfig::*field, Parse parse)
{
    return [field, parse](DeviceConfig &config, const QString &value) {
        const auto parsed = parse(value);
        if (!parsed)
            return false;
        config.*field = *parsed;
        return true;
    };
}

struct Key
{
    QString name;
    QString expected;
    Setter set;
};

const QVector<Key> &keys()
{
    static const QVector<Key> table = {
        {"id", DeviceId::range(),
         setter(&DeviceConfig::id, [](const QString &v) { return intIn(v, DeviceId::first, DeviceId::last); })},
        {"baud", "9600, 19200, 38400, 57600 or 115200",
         setter(&DeviceConfig::baud,
                [](const QString &v) {
                    const auto n = intIn(v, 1, 115200);
                    return n && Constant::baudRate.contains(*n) ? n : std::nullopt;
                })},
        {"frame", "N81, N82, E81, E82, O81 or O82",
         setter(&DeviceConfig::frame,
                [](const QString &v) {
                    const int i = frameNames.indexOf(v.toUpper());
                    return i >= 0 ? std::optional<int>(i) : std::nullopt;
                })},
        {"type", QString("0 to %1").arg(ProductTypes::count - 1),
         setter(&DeviceConfig::type, [](const QString &v) { return intIn(v, 0, ProductTypes::count - 1); })},
        {"mode", "0 to 2", setter(&DeviceConfig::mode, [](const QString &v) { return intIn(v, 0, 2); })},
        {"eeprom", "0 or 1", setter(&DeviceConfig::eeprom, flagIn)},
        {"relay", "0 or 1", setter(&DeviceConfig::relay, flagIn)},
        {"switches", "0 or 1", setter(&DeviceConfig::switches, flagIn)},
        {"ability", "0 to 3",
         setter(&DeviceConfig::ability,
                [](const QString &v) {
                    const auto n = intIn(v, 0, 3);
                    return n ? std::optional<std::optional<int>>(n) : std::nullopt;
                })},
        {"model", "a Latin-1 text of up to 16 characters", setter(&DeviceConfig::model, text)},
        {"serial", "a Latin-1 text of up to 16 characters", setter(&DeviceConfig::serial, text)},
        {"firmware", "a Latin-1 text of up to 16 characters", setter(&DeviceConfig::firmware, text)},
        {"caldate", "a date YYYY-MM-DD",
         setter(&DeviceConfig::caldate,
                [](const QString &v) {
                    const QDate date = QDate::fromString(v, "yyyy-MM-dd");
                    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
                })},
        {"temp", "a temperature from -40 to 120 (degrees C)",
         setter(&DeviceConfig::temp,
                [](const QString &v) {
                    const auto x = realIn(v, -40, 120);
                    return x ? std::optional<std::optional<double>>(x) : std::nullopt;
                })},
        {"rh", "a relative humidity from 0 to 100 (%)",
         setter(&DeviceConfig::rh,
                [](const QString &v) {
                    const auto x = realIn(v, 0, 100);
                    return x ? std::optional<std::optional<double>>(x) : std::nullopt;
                })},
        {"reading", "a single-precision number, nan, inf or -inf",
         setter(&DeviceConfig::reading,
                [](const QString &v) {
                    bool ok = false;
                    const double x = v.toDouble(&ok);
                    const bool single = std::isnan(x) || std::isinf(x) || std::fabs(x) <= 3.4028234663852886e38;
                    return ok && single ? std::optional<std::optional<double>>(x) : std::nullopt;
                })},
        {"fault", "silent, exception, badcrc, short, split, slow or garbage",
         setter(&DeviceConfig::fault,
                [](const QString &v) {
                    for (const auto &entry : faultNames)
                        if (entry.second == v)
                            return std::optional<Fault>(entry.first);
                    return std::optional<Fault>();
                })},
        {"fault_every", "a count from 1 to 65535",
         setter(&DeviceConfig::faultEvery, [](const QString &v) { return intIn(v, 1, 65535); })},
        {"fault_reg", "a register address from 0 to 65535",
         setter(&DeviceConfig::faultRegister, [](const QString &v) { return intIn(v, 0, 65535); })},
        {"fault_writes", "0 or 1", setter(&DeviceConfig::faultWritesOnly, flagIn)},
        {"drop", "a share from 0 to 1", setter(&DeviceConfig::drop, [](const QString &v) { return realIn(v, 0, 1); })},
        {"noise", "a share from 0 to 1",
         setter(&DeviceConfig::noise, [](const QString &v) { return realIn(v, 0, 1); })},
        {"restart_every", "1 to 86400 (s)",
         setter(&DeviceConfig::restartEverySeconds, [](const QString &v) { return intIn(v, 1, 86400); })},
        {"relock", "1 to 86400 (s)",
         setter(&DeviceConfig::relockSeconds,
                [](const QString &v) {
                    const auto n = intIn(v, 1, 86400);
                    return n ? std::optional<std::optional<int>>(n) : std::nullopt;
                })},
        {"turnaround", "0 to 10000 (ms)",
         setter(&DeviceConfig::turnaroundMs,
                [](const QString &v) {
                    const auto n = intIn(v, 0, 10000);
                    return n ? std::optional<std::optional<int>>(n) : std::nullopt;
                })},
    };
    return table;
}

} // namespace

QString faultName(Fault fault)
{
    for (const auto &entry : faultNames)
        if (entry.first == fault)
            return entry.second;
    return {};
}

std::optional<DeviceConfig> parseDeviceConfig(const QString &text, QString *error)
{
    DeviceConfig config;
    if (text.trimmed().isEmpty())
        return config;
    for (const QString &item : text.split(',')) {
        const int equals = item.indexOf('=');
        const QString name = item.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1);
        const auto key = std::find_if(keys().begin(), keys().end(), [&](const Key &k) { return k.name == name; });
        if (key == keys().end()) {
            if (error)
                *error = QString("--device: unknown key \"%1\"").arg(name);
            return std::nullopt;
        }
        if (equals < 0 || !key->set(config, value)) {
            if (error)
                *error = QString("--device: bad value \"%1\" for %2 (expected %3)").arg(value, name, key->expected);
            return std::nullopt;
        }
    }
    return config;
}

bool checkDeviceSet(const QVector<DeviceConfig> &devices, QString *error)
{
    if (devices.isEmpty()) {
        if (error)
            *error = "no device to simulate";
        return false;
    }
    for (int i = 0; i < devices.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (devices[i].id == devices[j].id && devices[i].baud == devices[j].baud) {
                if (error)
                    *error =
                        QString("--device: two devices with id %1 at %2 baud").arg(devices[i].id).arg(devices[i].baud);
                return false;
            }
    return true;
}
