#include "readcommand.h"

#include "clioptions.h"
#include "deviceoptions.h"
#include "exitstatus.h"
#include "files/recordformat.h"
#include "line/porterror.h"
#include "workers/linepoller.h"
#include "output.h"
#include "payload.h"
#include "readingreport.h"
#include "stopsignals.h"

#include <QCoreApplication>

namespace {

constexpr const char *defaultInterval = "1";

QString help()
{
    return "Usage: ruvi-cli read --port PATH --id N [--baud RATE] [--frame F] [--count K]\n"
           "                     [--interval S] [--json | --csv]\n\n"
           "Connects to one transmitter as the program does (the unlock with the access code from\n"
           "RUVI_ACCESS_CODE, else the factory's, and its settings), then polls its live readings as\n"
           "the program's Measurement page does: every quantity its product measures in its mode,\n"
           "with name and unit, and OUT1 and OUT2, at their full precision. One line a reading, the\n"
           "first at once, until K readings were printed or SIGINT (Ctrl+C) or SIGTERM ends it.\n\n"
           "A request without a valid reply after its retries is asked again while the transmitter\n"
           "gave a reading in the last 3 s, so a noisy line delivers every reading; a poll that still\n"
           "fails ends the command with a message that names the device and why, since a reading\n"
           "missing from the output would go unseen ('ruvi-cli log' retries instead). With\n"
           "--retries 0 each request goes out once.\n\n"
           "Options:\n" +
           DeviceOptions::help() +
           "  --count K      stop after K readings [until stopped]\n"
           "  --interval S   seconds from the start of one poll to the next, fractions allowed,\n"
           "                 0 for back to back [1]\n"
           "  --json         one JSON object a reading, as the MQTT reading topic carries it:\n"
           "                 {\"id\":1,\"out1\":23.5,\"out2\":45.1,\"quantities\":[{\"name\":\"Temp (T)\",\n"
           "                  \"unit\":\"℃\",\"value\":23.5},...],\"time\":\"2024-04-20T17:41:29.120+02:00\",\n"
           "                  \"values\":{\"temperature\":23.5,...,\"out1\":23.5,\"out2\":45.1}}\n"
           "  --csv          CSV as 'ruvi-cli log' writes it: a header, then one row a reading\n"
           "  -h, --help     this text\n\n"
           "Exit status: 0 when every reading asked for was printed, or the command was stopped; 1\n"
           "when the port cannot be opened, fails, or the device does not answer; 2 for a usage\n"
           "error.";
}

enum class Format { Text, Json, Csv };

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const DeviceOptions deviceOptions;
    const QCommandLineOption countOption("count", {}, "k");
    const QCommandLineOption intervalOption("interval", {}, "s", defaultInterval);
    const QCommandLineOption jsonOption("json");
    const QCommandLineOption csvOption("csv");
    deviceOptions.addTo(parser);
    parser.addOptions({countOption, intervalOption, jsonOption, csvOption});
    if (const auto status = parseArguments(parser, readCommand(), arguments))
        return *status;
    const auto device = deviceOptions.take(parser, "read");
    const auto lineOptions = device ? deviceOptions.lineOptions(parser, "read") : std::nullopt;
    if (!lineOptions)
        return ExitStatus::usageError;
    QString error;
    std::optional<int> count;
    if (parser.isSet(countOption) && !(count = CliOptions::parseCount(parser.value(countOption), &error)))
        return usageError("read", error);
    const auto intervalMs = CliOptions::parseInterval(parser.value(intervalOption), &error);
    if (!intervalMs)
        return usageError("read", error);
    if (parser.isSet(jsonOption) && parser.isSet(csvOption))
        return usageError("read", "--json and --csv exclude each other");
    const Format format = parser.isSet(jsonOption)  ? Format::Json
                          : parser.isSet(csvOption) ? Format::Csv
                                                    : Format::Text;
    const auto code = accessCode("read");
    if (!code)
        return ExitStatus::usageError;

    LinePoller poller(device->portName, {*device}, *code, *intervalMs);
    poller.setLineOptions(*lineOptions);
    poller.setPatientPolls(true);
    if (!poller.open(&error)) {
        Output::message("ruvi-cli read: " + PortError::cantOpen(device->portName, error));
        return ExitStatus::deviceFailure;
    }
    int status = ExitStatus::success;
    const auto end = [&](int exitStatus) {
        status = exitStatus;
        poller.stop();
        QCoreApplication::quit();
    };
    std::optional<DeviceModel> model;
    int printed = 0;
    RecordFormat::FullRowWriter rows;
    QObject::connect(&poller, &LinePoller::connected, [&](int, const DeviceModel &connected) {
        model = connected;
        if (format == Format::Csv)
            Output::resultBytes(RecordFormat::fullHeader(device->id, model->info.serialNo, LivePoll::columns(*model)));
    });
    QObject::connect(&poller, &LinePoller::reading, [&](int, const LiveReading &reading, const QDateTime &time) {
        switch (format) {
        case Format::Text:
            Output::result(ReadingReport::line(*model, reading, time));
            break;
        case Format::Json:
            Output::result(
                QString::fromUtf8(Mqtt::readingPayload(ReadingReport::mqttReading(device->id, *model, reading, time))));
            break;
        case Format::Csv: {
            const QVector<float> values = LivePoll::values(reading);
            QByteArray row;
            rows.append(row, time.toMSecsSinceEpoch(), values.constData(), std::size_t(values.size()));
            Output::resultBytes(row);
            break;
        }
        }
        if (count && ++printed >= *count)
            end(ExitStatus::success);
    });
    QObject::connect(&poller, &LinePoller::lost, [&](int, const QString &why) {
        Output::message(QString("ruvi-cli read: %1 %2").arg(deviceName(*device), why));
        end(ExitStatus::deviceFailure);
    });
    QObject::connect(&poller, &LinePoller::portLost, [&](const QString &why) {
        Output::message(QString("ruvi-cli read: port %1 lost: %2").arg(device->portName, why));
        end(ExitStatus::deviceFailure);
    });
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, [&] { end(ExitStatus::success); });
    LostResults lostResults;
    QObject::connect(&lostResults, &LostResults::lost, [&](const QString &why) {
        Output::message(QString("ruvi-cli read: %1; stopped").arg(why));
        end(ExitStatus::deviceFailure);
    });

    poller.start();
    QCoreApplication::exec();
    return status;
}

} // namespace

Command readCommand()
{
    return {"read", "print one transmitter's live readings", help, run};
}
