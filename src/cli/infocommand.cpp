#include "infocommand.h"

#include "device/connectionsequence.h"
#include "device/failuretext.h"
#include "deviceoptions.h"
#include "devicereport.h"
#include "exitstatus.h"
#include "line/porterror.h"
#include "output.h"

namespace {

QString help()
{
    return "Usage: ruvi-cli info --port PATH --id N [--baud RATE] [--frame F] [--json]\n\n"
           "Connects to one transmitter as the program does (the unlock with the access code from\n"
           "RUVI_ACCESS_CODE, else the factory's, then its identity, sensor memory, configuration,\n"
           "display and device info) and prints what it read, decoded, with units. Floats are\n"
           "printed at their full precision, as the shortest number that reads back as the same\n"
           "float; a value that was not read is \"not read\" (null in JSON), and a part the product\n"
           "lacks (alarm relay, analog outputs, sensor memory) is left out.\n\n"
           "Options:\n" +
           DeviceOptions::help() +
           "  --json         one JSON object: \"identity\", \"sensor\", \"configuration\", \"display\"\n"
           "                 and \"deviceInfo\"; a coded setting as {\"code\":1,\"name\":\"Standard\"},\n"
           "                 a measure as {\"value\":12.7,\"unit\":\"℃\"}\n"
           "  -h, --help     this text\n\n"
           "Exit status: 0 when the device was read; 1 when the port cannot be opened or the device\n"
           "does not answer (the message says which request failed and how); 2 for a usage error.";
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const DeviceOptions deviceOptions;
    const QCommandLineOption jsonOption("json");
    deviceOptions.addTo(parser);
    parser.addOption(jsonOption);
    if (const auto status = parseArguments(parser, infoCommand(), arguments))
        return *status;
    const auto device = deviceOptions.take(parser, "info");
    const auto lineOptions = device ? deviceOptions.lineOptions(parser, "info") : std::nullopt;
    const auto code = lineOptions ? accessCode("info") : std::nullopt;
    if (!code)
        return ExitStatus::usageError;

    ConnectionSequence sequence(*code);
    sequence.line().setOptions(*lineOptions);
    const ConnectionSequence::Outcome outcome = sequence.run(*device);
    switch (outcome.failure) {
    case ConnectionSequence::Failure::None:
        break;
    case ConnectionSequence::Failure::PortNotOpened:
        Output::message("ruvi-cli info: " + PortError::cantOpen(device->portName, outcome.portError));
        return ExitStatus::deviceFailure;
    default:
        Output::message(QString("ruvi-cli info: %1 %2").arg(deviceName(*device), connectionFailureText(outcome)));
        return ExitStatus::deviceFailure;
    }
    if (parser.isSet(jsonOption))
        Output::result(DeviceReport::json(*device, outcome.device));
    else
        for (const QString &line : DeviceReport::lines(*device, outcome.device))
            Output::result(line);
    return ExitStatus::success;
}

} // namespace

Command infoCommand()
{
    return {"info", "read and decode one transmitter's settings", help, run};
}
