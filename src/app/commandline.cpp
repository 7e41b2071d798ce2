#include "commandline.h"

#include "line/linename.h"
#include "line/linetext.h"
#include "model/deviceid.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <memory>

namespace CommandLine {

namespace {

// What QGuiApplication and QApplication take from the command line themselves.
const QStringList toolkitOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",    "display",
    "geometry"};
const QStringList toolkitFlags = {"reverse", "widgetcount"};

QCommandLineOption hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

Request fail(const QString &message)
{
    return {Request::Fail, std::nullopt, message};
}

// QCommandLineParser writes its help from the application object, which does not exist yet.
QString helpText(const QCommandLineParser &parser)
{
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "ruvi";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    return parser.helpText();
}

} // namespace

Request parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "RUVI: finds, watches, records and configures RUVI temperature and humidity transmitters on an RS-485 "
        "line with Modbus RTU.");
    // The toolkit's options come with one dash: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port("port",
                                  "Connect at start to the transmitter on LINE: a serial port (for example "
                                  "/dev/ttyUSB0), tcp://HOST:PORT, rfc2217://HOST:PORT or modbus-tcp://HOST[:PORT], "
                                  "through the usual connection sequence, without the Device Scan "
                                  "dialog.",
                                  "LINE");
    const QCommandLineOption id("id", QString("The transmitter's device ID, %1 (default 1).").arg(DeviceId::range()),
                                "N", "1");
    const QCommandLineOption baud("baud", "The baud rate: 9600, 19200, 38400, 57600 or 115200 (default 9600).", "RATE",
                                  "9600");
    const QCommandLineOption frame(
        "frame", "The data frame: N81, N82, E81, E82, O81, O82 (parity, data bits, stop bits) or 0 to 5 (default N81).",
        "F", "N81");
    parser.addOptions({port, id, baud, frame});
    for (const QString &name : toolkitOptionsWithValue)
        parser.addOption(hidden(QCommandLineOption(name, QString(), "value")));
    for (const QString &name : toolkitFlags)
        parser.addOption(hidden(QCommandLineOption(name)));

    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help))
        return {Request::Help, std::nullopt, helpText(parser)};
    if (parser.isSet("help-all"))
        return {Request::Help, std::nullopt,
                helpText(parser) +
                    "\nThe toolkit's own options (-platform, -style, -stylesheet, -reverse, ...) pass to "
                    "it as the QGuiApplication and QApplication documentation describes.\n"};
    if (parser.isSet(version))
        return {Request::Version, std::nullopt, QString("ruvi %1\n").arg(RUVI_VERSION)};
    if (!parser.positionalArguments().isEmpty())
        return fail(QString("ruvi takes no arguments, only options: \"%1\"").arg(parser.positionalArguments().first()));

    Request request;
    if (!parser.isSet(port)) {
        if (parser.isSet(id) || parser.isSet(baud) || parser.isSet(frame))
            return fail("--id, --baud and --frame need --port");
        return request;
    }
    ConnectInfo info;
    QString error;
    const auto line = LineName::parse(parser.value(port), &error);
    if (!line)
        return fail("--port: " + error);
    info.portName = line->text();
    const auto deviceId = LineText::parseId(parser.value(id), &error);
    if (!deviceId)
        return fail(error);
    const auto baudIndex = LineText::parseBaudRate(parser.value(baud), &error);
    if (!baudIndex)
        return fail(error);
    const auto frameIndex = LineText::parseFrame(parser.value(frame), &error);
    if (!frameIndex)
        return fail(error);
    info.id = *deviceId;
    info.baudRateIndex = *baudIndex;
    info.dataFrameIndex = *frameIndex;
    request.connect = info;
    return request;
}

} // namespace CommandLine
