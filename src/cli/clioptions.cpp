#include "clioptions.h"

#include "line/hostport.h"
#include "line/linesettings.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "model/numbertext.h"
#include "payload.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace CliOptions {

namespace {

constexpr int maxIntervalS = 86400;

template <typename T> std::optional<T> fail(QString *error, const QString &message)
{
    *error = message;
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> parseIdRange(const QString &text, QString *error)
{
    const QStringList ends = text.split('-');
    QString why;
    const auto first = ends.size() <= 2 ? parseId(ends.first(), &why) : std::nullopt;
    const auto last = first ? parseId(ends.last(), &why) : std::nullopt;
    if (!last || *first > *last)
        return fail<std::pair<int, int>>(error,
                                         QString("--ids: \"%1\" is not A-B, from device ID A to B (%2, A not above B)")
                                             .arg(text, DeviceId::range()));
    return std::pair{*first, *last};
}

std::optional<QVector<int>> parseBaudRates(const QString &text, QString *error)
{
    QVector<int> rates;
    for (const QString &item : text.split(',')) {
        const auto index = parseBaudRate(item.trimmed(), error);
        if (!index)
            return std::nullopt;
        if (!rates.contains(Constant::baudRate.at(*index)))
            rates.append(Constant::baudRate.at(*index));
    }
    return rates;
}

std::optional<QVector<QSerialPort::Parity>> parseParities(const QString &text, QString *error)
{
    QVector<QSerialPort::Parity> parities;
    for (const QString &item : text.split(',')) {
        const auto index = parseFrame(item.trimmed(), error);
        if (!index)
            return std::nullopt;
        const QSerialPort::Parity parity = LineSettings::parityOf(*index);
        if (!parities.contains(parity))
            parities.append(parity);
    }
    return parities;
}

std::optional<int> parseCount(const QString &text, QString *error)
{
    constexpr int largest = 1000000000;
    const auto count = NumberText::digits(text, 10, largest);
    if (!count || *count < 1)
        return fail<int>(error,
                         QString("--count: \"%1\" is not a number of readings from 1 to %2").arg(text).arg(largest));
    return int(*count);
}

std::optional<int> parseInterval(const QString &text, QString *error)
{
    bool ok = false;
    // QString::toDouble reads the C locale's numbers only: "0,5" is refused, not misread.
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > maxIntervalS)
        return fail<int>(error, QString("--interval: \"%1\" is not a number of seconds from 0 to %2 (e.g. 0.5)")
                                    .arg(text)
                                    .arg(maxIntervalS));
    return int(std::lround(seconds * 1000));
}

std::optional<Rotation> parseRotation(const QString &text, QString *error)
{
    if (text == "daily")
        return Rotation{true, 0};
    static const QString suffixes = "kMG";
    const int power = text.isEmpty() ? -1 : int(suffixes.indexOf(text.back()));
    const QString digits = power >= 0 ? text.chopped(1) : text;
    const auto number = NumberText::digits(digits, 10, 0xFFFFFFFFu);
    const qint64 bytes = number ? qint64(*number) << (10 * (power + 1)) : 0;
    if (!number || bytes < 1024 || bytes > (qint64(1) << 40))
        return fail<Rotation>(
            error, QString("--rotate: \"%1\" is neither daily nor a size from 1k to 1024G (e.g. 10M)").arg(text));
    return Rotation{false, bytes};
}

std::optional<LineName> parseLine(const QString &text, QString *error)
{
    if (text.isEmpty())
        return fail<LineName>(error, "--port LINE is required (" + LineName::forms() + ")");
    QString why;
    const auto name = LineName::parse(text, &why);
    if (!name)
        return fail<LineName>(error, "--port: " + why);
    return name;
}

std::optional<BrokerAddress> parseBroker(const QString &text, QString *error, const QString &option)
{
    QString why;
    const auto address = HostPort::parse(text, &why);
    if (!address)
        return fail<BrokerAddress>(error, QString("%1: \"%2\" %3 (HOST[:PORT], [IPv6]:PORT)").arg(option, text, why));
    return BrokerAddress{address->host, address->port};
}

std::optional<QString> parseListenAddress(const QString &text, QString *error)
{
    const QString option = "--metrics";
    const bool portOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    // A port alone is every interface's, as the web server takes it.
    const auto address = parseBroker(portOnly ? "localhost:" + text : text, error, option);
    if (!address)
        return std::nullopt;
    if (!address->port)
        return fail<QString>(error, QString("%1: \"%2\" names no port ([HOST:]PORT)").arg(option, text));
    if (portOnly)
        return QString::number(*address->port);
    return HostPort{address->host, address->port}.text();
}

std::optional<QString> parseTopicPrefix(const QString &text, QString *error, const QString &option)
{
    QString why;
    if (!Mqtt::checkPrefix(text, &why))
        return fail<QString>(error, option + ": " + why);
    return text;
}

QStringList withOptionalValue(const QStringList &arguments, const QString &option, const QString &fallback)
{
    const QString name = "--" + option;
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) != name) {
            out << arguments.at(i);
            continue;
        }
        const bool valued = i + 1 < arguments.size() && !arguments.at(i + 1).startsWith('-');
        out << name + '=' + (valued ? arguments.at(++i) : fallback);
    }
    return out;
}

} // namespace CliOptions
