#include "logcommand.h"

#include "clioptions.h"
#include "configfile.h"
#include "credentials.h"
#include "deviceoptions.h"
#include "discovery.h"
#include "exitstatus.h"
#include "line/linefile.h"
#include "line/porterror.h"
#include "lineflags.h"
#include "logsinks.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "model/values.h"
#include "output.h"
#include "servicenotify.h"
#include "stopsignals.h"
#include "workers/linepoller.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

constexpr const char *defaultInterval = "1";
constexpr int defaultTlsPort = 8883;

QString defaultQueue()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("mqtt-queue");
}

QString help()
{
    return QString::fromUtf8(
               R"(Usage: ruvi-cli log [--config FILE] --port PATH --device id=N[,baud=RATE][,frame=F] [--device ...]
       ruvi-cli log [--config FILE] --line FILE [--port PATH]
                    [--interval S] [--csv DIR] [--mqtt HOST[:PORT]] [--topic PREFIX]
                    [--mqtt-user NAME] [--mqtt-password-file FILE] [--mqtt-ca FILE]
                    [--queue DIR] [--ha-discovery [PREFIX]] [--metrics [HOST:]PORT]
                    [--rotate daily|SIZE]

Polls several transmitters on one line in turn, each at its own baud rate and data frame (the
port is set to each device's line as its turn comes), until SIGINT (Ctrl+C) or SIGTERM. Each
device is connected to as the program does (the unlock with the access code from
RUVI_ACCESS_CODE, else the factory's, and its settings), at the start and again after it stopped
answering; then its live readings are taken as the program's Measurement page takes them. With
an interval of 0 the devices are polled back to back.

A device that stops answering is said so on standard error and tried again (at once, then after
1, 2, 4 and up to 10 seconds); it never ends the log. A port that fails (an unplugged adapter) is
opened again about once a second.

--csv DIR writes one file a device, "ruvi-<serial>-id<N>-<yyyyMMdd-HHmmss>.csv", in the format of
the program's Export full record: the device's ID and serial number, a header, then one row a
reading with the ISO 8601 time and every value at its full precision (C-locale numbers, CR LF).
Each row reaches the operating system as it is taken, so a kill loses at most the row in flight;
the files are synced to disk every 5 seconds and at the end. A device that answers again after
it was lost goes on in its file, unless it is another device or its columns changed; the unit
system, mode and output quantities are read again every 30 seconds, and a change starts a new
file under the new columns.
--rotate daily starts a new file for each device with the first reading after local midnight,
--rotate SIZE (10M, 500k, bytes) with the first reading after the file reached SIZE; a row is
never split, and each file has the device's ID, serial number and header.

--mqtt HOST[:PORT] publishes to a broker (QoS 1): PREFIX/<serial>/info (retained) once the device
is connected, PREFIX/<serial>/reading for each reading, PREFIX/<serial>/status "online" and
"offline" (retained; "offline" also as the last will, should the log die). While the broker is
away the readings wait in a queue on disk (10,000 a device) and go out in order once it is back.
With --ha-discovery each device also appears in Home Assistant, a sensor for each quantity: its
configurations go retained to PREFIX/sensor/ruvi_<serial>/<key>/config, and those of quantities
the device no longer has are removed.

--metrics [HOST:]PORT serves http://HOST:PORT/metrics for Prometheus (every interface without a
HOST): a gauge per quantity in a base unit (ruvi_temperature_celsius, ruvi_vapour_pressure_pascals,
...), the outputs (ruvi_output_<unit>), ruvi_up, ruvi_last_reading_timestamp_seconds and the MQTT
queue (ruvi_mqtt_queue_readings, ruvi_mqtt_dropped_readings_total), labelled with the serial
number, ID, port and model; and the requests to each device ID by verdict
(ruvi_line_exchanges_total{verdict="valid"}, "no_reply", "bad_crc", ...).

--config FILE takes the options from a JSON object, their names as keys without the dashes:
{"port": "/dev/ttyUSB0", "device": ["id=1", {"id": 5, "baud": 19200, "frame": "E81"}],
 "interval": 1, "csv": "/var/lib/ruvi-log/csv", "mqtt": "broker:1883", "ha-discovery": true}.
An option on the command line replaces the file's; an unknown key or a bad value is refused with
the file's name and line. A password is never in it: "mqtt-password-file" names the file.

Options:
  --config FILE             the options from a JSON file
  --port LINE               the serial port, e.g. /dev/ttyUSB0, or tcp://HOST:PORT,
                            rfc2217://HOST:PORT, modbus-tcp://HOST[:PORT]
  --device KEY=VALUE,...    a transmitter: id=N (%2), baud=RATE [9600], frame=F [N81];
                            give it once for each
  --line FILE               the port and the transmitters from a line file, as the
                            program's Line overview saves it (port=PATH, then one
                            id=N,baud=RATE,frame=F a line); --port overrides its port
  --interval S              seconds from the start of one poll of a device to its next,
                            fractions allowed, 0 for back to back [1]
  --retries N               how often a request without a valid reply goes out again,
                            0 to 5 [2]
  --timeout MS              the reply timeout after a request has left, 5 to 2000, for
                            transmitters that answer late [65, 100 for floats]
  --csv DIR                 the folder for the record files (made if need be)
  --rotate daily|SIZE       a new file at local midnight, or once a file holds SIZE (k, M, G)
  --mqtt HOST[:PORT]        the broker [port 1883, 8883 with --mqtt-ca]; [::1]:1883 for IPv6
  --topic PREFIX            the topics' prefix [ruvi]
  --mqtt-user NAME          the user name to log in with
  --mqtt-password-file FILE the password: the file's first line; else RUVI_MQTT_PASSWORD
                            (never on the command line, never printed)
  --mqtt-ca FILE            TLS, the broker's certificate checked against this CA
  --queue DIR               the readings' queue while the broker is away, one log at a time
                            [%1]
  --ha-discovery [PREFIX]   Home Assistant's MQTT discovery under PREFIX [homeassistant]
  --metrics [HOST:]PORT     serve /metrics for Prometheus there
  -h, --help                this text

At least one of --csv, --mqtt and --metrics is needed.

A row that cannot be written (a full disk) waits, up to 10,000 a device, the oldest dropped
beyond, and the rows go out in order once there is room again.

Exit status: 0 when stopped by SIGINT or SIGTERM, after the files were synced and "offline"
published; 1 when the port cannot be opened at the start, or when readings were not written to
their files (dropped while the disk was full, or still waiting at the end); 2 for a usage error (or options that
cannot work, such as a folder that cannot be made or a CA file that cannot be read or holds no certificate).)")
        .arg(defaultQueue(), DeviceId::range());
}

struct Options
{
    QString port;
    QVector<ConnectInfo> devices;
    int intervalMs = 0;
    LineOptions line;
    QString folder;
    std::optional<Mqtt::PublisherOptions> mqtt;
    QString metrics; // the address to serve /metrics on; empty: none
    CliOptions::Rotation rotation;
};

// The command's options, named once for the parser and for reading them.
struct Parser
{
    QCommandLineParser parser;
    const QCommandLineOption port{"port", {}, "path"};
    const QCommandLineOption device{"device", {}, "keys"};
    const QCommandLineOption line{"line", {}, "file"};
    const QCommandLineOption interval{"interval", {}, "s", defaultInterval};
    const QCommandLineOption csv{"csv", {}, "dir"};
    const QCommandLineOption mqtt{"mqtt", {}, "host"};
    const QCommandLineOption topic{"topic", {}, "prefix"};
    const QCommandLineOption user{"mqtt-user", {}, "name"};
    const QCommandLineOption passwordFile{"mqtt-password-file", {}, "file"};
    const QCommandLineOption ca{"mqtt-ca", {}, "file"};
    const QCommandLineOption queue{"queue", {}, "dir"};
    const QCommandLineOption discovery{"ha-discovery", {}, "prefix"};
    const QCommandLineOption metrics{"metrics", {}, "address"};
    const QCommandLineOption rotate{"rotate", {}, "when"};
    const LineFlags lineFlags;
    // Those that only a broker takes.
    const QVector<const QCommandLineOption *> brokerOnly{&topic, &user, &passwordFile, &ca, &queue, &discovery};

    const QVector<const QCommandLineOption *> all{&port,  &device,    &line,    &interval,     &csv,
                                                  &mqtt,  &topic,     &user,    &passwordFile, &ca,
                                                  &queue, &discovery, &metrics, &rotate};
    // The options of --config FILE, when one was given.
    std::optional<ConfigFile> config;

    Parser()
    {
        for (const QCommandLineOption *option : all)
            parser.addOption(*option);
        lineFlags.addTo(parser);
    }

    QStringList names() const
    {
        QStringList list;
        for (const QCommandLineOption *option : all)
            list << option->names().first();
        return list << lineFlags.retries.names().first() << lineFlags.timeout.names().first();
    }
    // The options; nothing, with the usage error printed, when they do not go together.
    std::optional<Options> take() const;
    std::optional<Mqtt::PublisherOptions> broker() const;
    // Prints the usage error, naming the configuration file's line when the option came from
    // there; nothing, for any of the options.
    std::nullopt_t refuse(const QString &message) const
    {
        usageError("log", (config ? config->whereFrom(message) : QString()) + message);
        return std::nullopt;
    }
};

std::optional<Options> Parser::take() const
{
    Options options;
    QString error;
    QString portText = parser.value(port);
    if (parser.isSet(line)) {
        if (parser.isSet(device))
            return refuse("--line FILE names the transmitters; give no --device with it");
        const auto file = LineFile::read(parser.value(line), &error);
        if (!file)
            return refuse("--line: " + error);
        if (file->devices.isEmpty())
            return refuse(QString("--line: %1 names no transmitter").arg(parser.value(line)));
        if (!parser.isSet(port))
            portText = file->portName;
        options.devices = file->devices;
    }
    const auto named = CliOptions::parseLine(portText, &error);
    if (!named)
        return refuse(error);
    options.port = named->text();
    if (!parser.isSet(line)) {
        if (!parser.isSet(device))
            return refuse("--device id=N,baud=RATE,frame=F is required, once for each transmitter");
        const auto devices = CliOptions::parseDevices(parser.values(device), &error);
        if (!devices)
            return refuse(error);
        options.devices = *devices;
    }
    const auto intervalMs = CliOptions::parseInterval(parser.value(interval), &error);
    if (!intervalMs)
        return refuse(error);
    options.intervalMs = *intervalMs;
    const auto lineOptions = lineFlags.take(
        parser, "log", [this](const QString &message) { return config ? config->whereFrom(message) : QString(); });
    if (!lineOptions)
        return std::nullopt;
    options.line = *lineOptions;
    options.folder = parser.value(csv);
    if (parser.isSet(csv) && options.folder.isEmpty())
        return refuse("--csv DIR names no folder");
    if (parser.isSet(rotate)) {
        if (options.folder.isEmpty())
            return refuse("--rotate needs --csv DIR");
        const auto rotation = CliOptions::parseRotation(parser.value(rotate), &error);
        if (!rotation)
            return refuse(error);
        options.rotation = *rotation;
    }
    if (parser.isSet(metrics)) {
        const auto address = CliOptions::parseListenAddress(parser.value(metrics), &error);
        if (!address)
            return refuse(error);
        options.metrics = *address;
    }
    if (parser.isSet(mqtt)) {
        options.mqtt = broker();
        if (!options.mqtt)
            return std::nullopt;
        return options;
    }
    for (const QCommandLineOption *option : brokerOnly)
        if (parser.isSet(*option))
            return refuse(QString("--%1 needs --mqtt HOST").arg(option->names().first()));
    if (options.folder.isEmpty() && options.metrics.isEmpty())
        return refuse("nothing to log to: give --csv DIR, --mqtt HOST, --metrics PORT or several");
    return options;
}

std::optional<Mqtt::PublisherOptions> Parser::broker() const
{
    QString error;
    const auto address = CliOptions::parseBroker(parser.value(mqtt), &error);
    if (!address)
        return refuse(error);
    Mqtt::PublisherOptions options;
    options.host = address->host;
    options.caFile = parser.value(ca);
    options.port = address->port.value_or(options.caFile.isEmpty() ? options.port : defaultTlsPort);
    if (parser.isSet(topic)) {
        const auto prefix = CliOptions::parseTopicPrefix(parser.value(topic), &error);
        if (!prefix)
            return refuse(error);
        options.prefix = *prefix;
    }
    options.username = parser.value(user);
    const auto password = parser.isSet(passwordFile) ? Mqtt::passwordFromFile(parser.value(passwordFile), &error)
                                                     : Mqtt::passwordFromEnvironment(&error);
    if (!password && !error.isEmpty())
        return refuse(error);
    options.password = password.value_or(QByteArray());
    if (parser.isSet(discovery)) {
        const auto prefix = CliOptions::parseTopicPrefix(parser.value(discovery), &error, "--ha-discovery");
        if (!prefix)
            return refuse(error);
        options.discoveryPrefix = *prefix;
        options.discoveryKeys = Constant::measureKey + QStringList{Mqtt::outputKeys[0], Mqtt::outputKeys[1]};
    }
    options.queueDirectory = parser.isSet(queue) ? parser.value(queue) : defaultQueue();
    if (options.queueDirectory.isEmpty())
        return refuse("--queue DIR names no folder");
    return options;
}

int run(const QStringList &arguments)
{
    Parser p;
    QStringList given = arguments;
    if (const auto config = takeOption(arguments, "config")) {
        QString error;
        p.config = ConfigFile::read(config->first, p.names(), &error);
        if (!p.config)
            return usageError("log", "--config: " + error);
        given = p.config->merged(config->second);
    }
    given = CliOptions::withOptionalValue(given, "ha-discovery", Mqtt::defaultDiscoveryPrefix);
    if (const auto status = parseArguments(p.parser, logCommand(), given))
        return *status;
    const auto options = p.take();
    const auto code = options ? accessCode("log") : std::nullopt;
    if (!code)
        return ExitStatus::usageError;
    Output::stampMessages();
    QString error;
    if (!options->folder.isEmpty() && !QDir().mkpath(options->folder))
        return usageError("log", QString("--csv: the folder %1 cannot be made").arg(options->folder));

    std::unique_ptr<Mqtt::Publisher> publisher;
    if (options->mqtt) {
        publisher = std::make_unique<Mqtt::Publisher>(*options->mqtt);
        const QString broker = QString("%1:%2").arg(options->mqtt->host).arg(options->mqtt->port);
        QObject::connect(
            publisher.get(), &Mqtt::Publisher::connectionChanged,
            [broker](const QString &serial, bool connected, const QString &reason) {
                Output::message(
                    connected ? QString("ruvi-cli log: %1: connected to %2").arg(Values::printable(serial), broker)
                              : QString("ruvi-cli log: %1: not connected to %2: %3")
                                    .arg(Values::printable(serial), broker, reason));
            });
        QObject::connect(publisher.get(), &Mqtt::Publisher::problem, [](const QString &serial, const QString &message) {
            Output::message(QString("ruvi-cli log: %1: %2").arg(Values::printable(serial), message),
                            Output::Priority::Warning);
        });
        if (!publisher->start(&error))
            return usageError("log", "--mqtt: " + error);
    }

    std::unique_ptr<MetricsEndpoint> metrics;
    if (!options->metrics.isEmpty()) {
        metrics = std::make_unique<MetricsEndpoint>(options->port);
        if (!metrics->start(options->metrics, &error))
            return usageError("log", "--metrics: " + error);
    }

    LineTap tap;
    if (metrics)
        tap.setObserver(metrics.get());
    LinePoller poller(options->port, options->devices, *code, options->intervalMs);
    poller.setLineOptions(options->line);
    poller.setTap(&tap);
    if (!poller.open(&error)) {
        Output::message("ruvi-cli log: " + PortError::cantOpen(options->port, error), Output::Priority::Error);
        return ExitStatus::deviceFailure;
    }
    LogSinks sinks(options->folder, options->rotation, std::move(publisher), std::move(metrics));
    QObject::connect(&poller, &LinePoller::connected, [&](int index, const DeviceModel &model) {
        const ConnectInfo line = poller.device(index);
        Output::message(
            // Device texts as info prints them: a control character would reach the terminal.
            QString("ruvi-cli log: %1: connected: %2 %3")
                .arg(deviceName(line), Values::printable(model.info.model), Values::printable(model.info.serialNo)));
        sinks.connected(index, line, model);
    });
    QObject::connect(&poller, &LinePoller::reading, &sinks, &LogSinks::reading);
    QObject::connect(&poller, &LinePoller::lost, [&](int index, const QString &why) {
        sinks.lost(index);
        Output::message(QString("ruvi-cli log: %1 %2; trying again").arg(deviceName(poller.device(index)), why),
                        Output::Priority::Warning);
    });
    QObject::connect(&poller, &LinePoller::answering, [&](int index) {
        Output::message(QString("ruvi-cli log: %1 answers again").arg(deviceName(poller.device(index))));
    });
    QObject::connect(&poller, &LinePoller::portLost, [&](const QString &why) {
        Output::message(
            QString("ruvi-cli log: port %1 lost: %2 Waiting for it to come back...").arg(options->port, why),
            Output::Priority::Warning);
    });
    QObject::connect(&poller, &LinePoller::portBack, [&] {
        Output::message(QString("ruvi-cli log: port %1 is back; polling again").arg(options->port));
    });
    StopSignals stop;
    ServiceNotify service;
    QObject::connect(&stop, &StopSignals::stopRequested, [&] {
        service.stopping();
        poller.stop();
        QCoreApplication::quit();
    });
    // The log's output is its files and its broker; standard output carries nothing of it.
    LostResults lostResults;
    QObject::connect(&lostResults, &LostResults::lost, [](const QString &why) {
        Output::message(QString("ruvi-cli log: %1; logging goes on").arg(why));
    });

    poller.start();
    service.ready();
    QCoreApplication::exec();
    tap.setObserver(nullptr);
    return sinks.finish() == 0 ? ExitStatus::success : ExitStatus::deviceFailure;
}

} // namespace

Command logCommand()
{
    return {"log", "poll transmitters on one line to CSV files and MQTT", help, run};
}
