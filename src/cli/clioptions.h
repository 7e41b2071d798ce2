#pragma once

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
using LineText::parseFrame;
using LineText::parseId;
// --device id=N,baud=RATE,frame=F: id is required, baud defaults to 9600 and frame to N81. The
// result has no port name.
std::optional<ConnectInfo> parseDevice(const QString &text, QString *error);
// Every --device of a command; the same ID twice at the same baud rate is an error, since both
// would answer the same request.
std::optional<QVector<ConnectInfo>> parseDevices(const QStringList &texts, QString *error);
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

struct BrokerAddress
{
    QString host;
    std::optional<int> port; // nothing: the default for plain or TLS connections
};
// --mqtt HOST[:PORT]; an IPv6 address goes in brackets: [::1]:1883.
// --port LINE: a serial port or a network line (LineName); required.
std::optional<LineName> parseLine(const QString &text, QString *error);
std::optional<BrokerAddress> parseBroker(const QString &text, QString *error);
// --topic PREFIX: a prefix every broker takes for the topics PREFIX/<serial>/...
std::optional<QString> parseTopicPrefix(const QString &text, QString *error);

} // namespace CliOptions
