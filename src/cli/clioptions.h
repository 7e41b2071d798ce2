#pragma once

#include "files/recordfolder.h"
#include "line/connectinfo.h"
#include "line/linetext.h"

#include "line/linename.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <utility>

// The values of the command line's device, line and broker options, each parsed on its own so
// that every subcommand takes them alike. Each returns nothing, with a message that names the
// option and what it takes, for a value it cannot use; numbers are C-locale whatever the locale.
namespace CliOptions {

// --id N, --baud RATE and --frame F, as the program reads them too.
using LineText::frameName;
using LineText::parseBaudRate;
using LineText::parseDevice;
using LineText::parseDevices;
using LineText::parseFrame;
using LineText::parseId;
// --ids A-B, or a single ID N: the first and the last ID of a scan (DeviceId), A not above B.
std::optional<std::pair<int, int>> parseIdRange(const QString &text, QString *error);
// --baud LIST: baud rates separated by commas; the rates, each once, in the order given.
std::optional<QVector<int>> parseBaudRates(const QString &text, QString *error);
// --frame LIST: data frames separated by commas; the parities they name, each once, in the order
// given (a scan's requests go with one stop bit, which a device at two takes as well).
std::optional<QVector<QSerialPort::Parity>> parseParities(const QString &text, QString *error);
// --count K: a number of readings, 1 to 1000000000.
std::optional<int> parseCount(const QString &text, QString *error);
// --interval S: seconds from 0 to 86400, fractions allowed ("0.5"); in milliseconds.
std::optional<int> parseInterval(const QString &text, QString *error);

using Rotation = RecordFolder::Rotation;
// --rotate daily, or --rotate SIZE: bytes, or with k, M or G (1024, 1024², 1024³), 1k at least.
std::optional<Rotation> parseRotation(const QString &text, QString *error);

struct BrokerAddress
{
    QString host;
    std::optional<int> port; // nothing: the default for plain or TLS connections
};
// --mqtt HOST[:PORT]; an IPv6 address goes in brackets: [::1]:1883. option names the option in
// the message.
// --port LINE: a serial port or a network line (LineName); required.
std::optional<LineName> parseLine(const QString &text, QString *error);
std::optional<BrokerAddress> parseBroker(const QString &text, QString *error, const QString &option = "--mqtt");
// --metrics [HOST:]PORT, port 1 to 65535: the address to listen on as the web server takes it,
// "PORT" for every interface, "HOST:PORT" or "[IPv6]:PORT".
std::optional<QString> parseListenAddress(const QString &text, QString *error);
// --topic PREFIX: a prefix every broker takes for the topics PREFIX/<serial>/...; option names
// the option in the message.
std::optional<QString> parseTopicPrefix(const QString &text, QString *error, const QString &option = "--topic");

// The arguments with the option whose value may be left out ("--ha-discovery [PREFIX]") in the
// form "--option=VALUE" that the parser takes: the next argument is its value unless it starts
// with "-", else fallback is. For a command that takes no other arguments.
QStringList withOptionalValue(const QStringList &arguments, const QString &option, const QString &fallback);

} // namespace CliOptions
