#include "commandline.h"

#include "line/hostport.h"
#include "model/accesscode.h"
#include "model/deviceid.h"
#include "model/numbertext.h"
#include "model/producttypes.h"

#include <QCommandLineParser>
#include <utility>

namespace {

constexpr int maxDelayMs = 10000;
constexpr int maxFloodBaud = 4000000;
constexpr int maxFloodSeconds = 86400;

// [HOST:]PORT; a port alone listens on the loopback address, port 0 on any free port.
std::optional<SimulatorOptions::Listen> parseListen(const QString &option, const QString &text, QString *error)
{
    SimulatorOptions::Listen listen;
    if (const auto port = NumberText::digits(text, 10, 65535)) {
        listen.port = int(*port);
        return listen;
    }
    QString why;
    const auto address = HostPort::parse(text, &why);
    if (!address || !address->port) {
        *error = QString("--%1: \"%2\" %3 ([HOST:]PORT, [IPv6]:PORT, port 0 for any free one)")
                     .arg(option, text, address ? "has no port" : why);
        return std::nullopt;
    }
    listen.host = address->host;
    listen.port = *address->port;
    return listen;
}

} // namespace

std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    const QCommandLineOption device("device", {}, "KEY=VALUE,...");
    const QCommandLineOption link("link", {}, "path");
    const QCommandLineOption log("log", {}, "file");
    const QCommandLineOption turnaround("turnaround", {}, "ms");
    const QCommandLineOption noLineDelay("no-line-delay");
    const QCommandLineOption accessCode("access-code", {}, "code");
    const QCommandLineOption rest("rest", {}, "ms");
    const QCommandLineOption listen("listen", {}, "[host:]port");
    const QCommandLineOption listenMbap("listen-mbap", {}, "[host:]port");
    const QCommandLineOption flood("flood", {}, "baud");
    const QCommandLineOption floodFor("flood-for", {}, "s");
    parser.addOptions({help, version, device, link, log, turnaround, noLineDelay, accessCode, rest, listen, listenMbap,
                       flood, floodFor});
    if (!parser.parse(QStringList{"ruvi-sim"} + arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QString("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    CommandLine line;
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    for (const QString &text : parser.values(device)) {
        QString message;
        const auto config = parseDeviceConfig(text, &message);
        if (!config)
            return fail(message);
        line.devices.append(*config);
    }
    if (line.devices.isEmpty())
        line.devices.append(DeviceConfig());
    QString message;
    if (!checkDeviceSet(line.devices, &message))
        return fail(message);

    line.linkPath = parser.value(link);
    if (parser.isSet(link) && line.linkPath.isEmpty())
        return fail("--link needs a path");
    line.options.logPath = parser.value(log);
    if (parser.isSet(log) && line.options.logPath.isEmpty())
        return fail("--log needs a file");
    line.options.lineDelay = !parser.isSet(noLineDelay);
    // A time in milliseconds, 0 to maxDelayMs, into value; false when it is set and is none.
    const auto milliseconds = [&parser](const QCommandLineOption &option, int &value) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        value = parser.value(option).toInt(&ok);
        return ok && value >= 0 && value <= maxDelayMs;
    };
    for (const auto &[option, value] :
         {std::pair{&turnaround, &line.options.turnaroundMs}, {&rest, &line.options.restMs}})
        if (!milliseconds(*option, *value))
            return fail(QString("--%1: bad value \"%2\" (expected 0 to %3 ms)")
                            .arg(option->names().first(), parser.value(*option))
                            .arg(maxDelayMs));
    if (parser.isSet(flood)) {
        const auto baud = NumberText::digits(parser.value(flood), 10, maxFloodBaud);
        if (!baud || *baud == 0)
            return fail(
                QString("--flood: bad baud rate \"%1\" (expected 1 to %2)").arg(parser.value(flood)).arg(maxFloodBaud));
        line.options.floodBaud = int(*baud);
    }
    if (parser.isSet(floodFor)) {
        const auto seconds = NumberText::digits(parser.value(floodFor), 10, maxFloodSeconds);
        if (!seconds || *seconds == 0 || !parser.isSet(flood))
            return fail(QString("--flood-for: \"%1\" needs --flood and 1 to %2 s")
                            .arg(parser.value(floodFor))
                            .arg(maxFloodSeconds));
        line.options.floodMs = int(*seconds) * 1000;
    }
    for (const auto &[option, value] :
         {std::pair{&listen, &line.options.listenRtu}, {&listenMbap, &line.options.listenMbap}}) {
        if (!parser.isSet(*option))
            continue;
        *value = parseListen(option->names().first(), parser.value(*option), &message);
        if (!*value)
            return fail(message);
    }
    if (parser.isSet(accessCode)) {
        const auto code = AccessCode::parse(parser.value(accessCode));
        if (!code)
            return fail("--access-code: expected a number from 0 to 65535, decimal or hexadecimal with 0x");
        line.options.accessCode = *code;
    } else {
        const auto code = AccessCode::fromEnvironment(&message);
        if (!code)
            return fail(message);
        line.options.accessCode = *code;
    }
    return line;
}

QString helpText()
{
    return QString::fromUtf8(R"(Usage: ruvi-sim [options]

Simulated RUVI temperature and humidity transmitters on a pseudo-terminal, answering Modbus RTU
requests as the transmitters do. The first line of output is "port: PATH", the serial end of the
pseudo-terminal, which the program opens as its port. Runs until SIGINT (Ctrl+C) or SIGTERM.

Options:
  --device KEY=VALUE,...  a transmitter on the line; repeat for more. Without it, one device with
                          the defaults. Keys (default in brackets):
                            id          Modbus address, %1 [1]
                            baud        9600, 19200, 38400, 57600, 115200 [9600]
                            frame       N81, N82, E81, E82, O81, O82 [N81]
                            type        product type 0 to %2 [3]
                            mode        measurement mode 0 to 2 [2]
                            eeprom      0 or 1: the sensor has its own memory [1]
                            relay       0 or 1: the product has an alarm relay [1]
                            switches    0 or 1: the Modbus connect command (0x0501) moves
                                        it to its stored address and line settings; 0: it
                                        takes the command and stays where it is [1]
                            ability     sensor type 0 to 3 [2 for dew-point types, else 0]
                            model, serial, firmware
                                        texts of up to 16 Latin-1 characters (no commas)
                                        [by product type; RV2403 and the id; V2.14]
                            caldate     calibration date YYYY-MM-DD [2024-03-15]
                            temp, rh    fixed base values (degrees C, %RH): the readings do
                                        not drift [they drift around 23 C and 45 %RH, 3 %RH
                                        for dew-point types]
                            reading     every measured value and both outputs read as this
                                        number, nan, inf or -inf (single precision)
                            fault       silent: never answers; exception: answers with an
                                        exception (server device failure); badcrc: wrong CRC;
                                        short: the first half of the reply only; split: the
                                        reply in two pieces 20 ms apart; slow: the reply 1 s
                                        late, after the master has given up; garbage: random
                                        bytes instead of the reply [none]
                            fault_every the fault hits every N-th reply only [1]
                            fault_reg   the fault hits only requests at this register
                                        address, in decimal (the setpoint: 128) [all]
                            fault_writes 1: the fault hits only the replies to writes
                                        (functions 6 and 16): with exception, a device
                                        that answers a setting with a refusal [0]
                            turnaround  this device's delay before a reply leaves, 0 to
                                        10000 ms [--turnaround]
                            drop        the share of replies lost, 0 to 1, at random [0]
                            noise       the share of replies damaged, 0 to 1, at random:
                                        a bad CRC, cut short or random bytes [0]
                                        (drop and noise draw from the device's own seed,
                                        so a run repeats; fault= comes first)
                            restart_every
                                        the device power-cycles every S seconds: silent
                                        for 1 s, then locked, its settings kept [never]
                            relock      it locks its settings again after S seconds
                                        without a request [60]
                          Two devices may share an id only at different baud rates.
  --link PATH             also make a symbolic link PATH to the serial end (removed on exit);
                          the program can open the port by that path
  --log FILE              write one line per frame: milliseconds since start, rx or tx, badcrc
                          when the CRC is wrong, the baud rate seen, the bytes in hex, e.g.
                            1234.567 rx 9600 01 03 01 5E 00 01 E4 24
                          (a split reply gives two tx lines; the access code of an unlock and
                          the CRC after it are written as XX)
  --turnaround MS         delay before a reply leaves, for every device without its
                          own turnaround= [5]
  --no-line-delay         do not hold requests and replies back by their transmission time at
                          the baud rate, for fast tests: 10 bits a byte, 11 with parity or two
                          stop bits, 12 with both (the request with the stop bits the program
                          set, the reply with the device's frame; parity as the device's frame)
  --rest MS               a device ignores a request that arrives sooner than MS after its last
                          reply, as transmitters that need rest after a reply do [0]
  --listen [HOST:]PORT    also serve the devices as Modbus RTU over TCP, as a serial device
                          server's raw mode does (a port alone: on 127.0.0.1; 0: any free
                          port); prints "listen: HOST:PORT"
  --listen-mbap [HOST:]PORT
                          also serve them behind a Modbus TCP gateway: MBAP in, the request on
                          the simulated line to the unit identifier's device, its reply back;
                          "target failed to respond" (exception 11) after 300 ms without one;
                          prints "listen-mbap: HOST:PORT"
                          Both take one client at a time, the next once it has gone; their line
                          is at the first device's baud rate and frame, as a server's is set.
  --flood BAUD            a talker that never stops: random bytes on the line at BAUD's full
                          rate (10 bits a byte), beside the devices' replies
  --flood-for S           the flood ends after S seconds [it runs until the simulator stops]
  --access-code N         the code the unlock must carry, decimal or 0x hexadecimal [the
                          program's default, or RUVI_ACCESS_CODE as the program reads it]
  -h, --help              this text
  --version               the program's version

The line:
  Before answering a request, the simulator reads the line settings the program set on its port
  (baud rate, stop bits). A device answers only at its own baud rate. A Linux pseudo-terminal
  does not carry parity (the kernel clears it), so parity cannot be honoured: a device answers at
  its baud rate whatever parity the program set (a scan finds it at every parity of that rate),
  and its frame setting counts only for the transmission time and its address485 registers.

The devices:
  Each holds the transmitter's register map (byte addresses: a word at a, the next at a + 2) with
  contents for its product type and mode: texts, line settings, outputs, alarm, the analog and
  sensor calibration blocks, the EEPROM block and the calibration dates. Functions 3, 6 and 16;
  other functions get an illegal-function exception, an odd address or one beyond the map an
  illegal-data-address exception, and so does a write to a register that is not a setting (or
  belongs to a relay or analog output the product lacks); a value the device cannot take (a mode,
  unit, filter level, quantity code, address, baud or frame index out of its range) gets an
  illegal-data-value exception. Requests for other ids, at other baud rates, with a bad CRC, or
  to the broadcast address 0 get no reply.
  Settings are locked until the unlock (command word 0x0101 and the access code written to
  mainFunction, 768) and again after 60 s without a request (relock=); a write while locked gets an
  illegal-function exception, a wrong access code an illegal-data-value exception.
  Temperature and humidity drift; the measurement block (1024) holds them with the dew or frost
  point, wet bulb, vapour pressure, mixing ratio, absolute humidity, enthalpy, ppmv and ppmw at
  1013.25 hPa, in the unit system set at phyUnit (86), offsets (258) applied; the temperature
  offset counts in degrees F when the unit system is imperial. OUT1 and OUT2 (0) are the values
  of the quantities channels 1 and 2 carry. New address485 (80) settings take effect after the
  command word 0x0501: from then on the device answers at its new id and baud rate only. 0x0201
  enters analog calibration (the outputs then hold calibration point 1).

Exit status: 0 after SIGINT or SIGTERM, 1 when the line cannot be set up, 2 on a bad option.
)")
        .arg(DeviceId::range())
        .arg(ProductTypes::count - 1);
}
