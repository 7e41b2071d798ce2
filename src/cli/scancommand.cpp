#include "scancommand.h"

#include "clioptions.h"
#include "exitstatus.h"
#include "lineflags.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "output.h"
#include "stopsignals.h"
#include "workers/searchthread.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSerialPort>
#include <QThread>
#include <tuple>

namespace {

QString help()
{
    return QString::fromUtf8(R"(Usage: ruvi-cli scan --port PATH [--ids A-B] [--baud LIST] [--frame LIST] [--first]
                     [--json]
       ruvi-cli scan --port PATH --full [--json]

Searches the line on PATH for transmitters, as the program's Device Scan does. The quick scan,
the default, tries the first baud rate and frame given (9600 N81 unless given), then 9600 N81,
then every other combination of the baud rates and parities allowed, each ID of the range in
turn; a probe waits only as long as its request and reply take on the line plus the device's
turnaround allowance: the reply timeout (--timeout), 20 ms unless given. --full runs the fixed
sweep instead: every ID from %1 at 9600, 19200, 38400, 57600 and 115200 baud, each with no,
even and odd parity, 140 ms a probe, about nine minutes; there --timeout reaches only a found
device's reads. Over tcp:// the server sets the line's baud rate and frame, so either scan tries
only the IDs, at the server's line, with the quick scan's waits, and says so.

Each transmitter is printed as soon as it is found, with the device ID, baud rate and data frame
it has stored, its model and its serial number; one found again in a later pass is printed once.
On a terminal, standard error shows the progress. SIGINT (Ctrl+C) or SIGTERM ends the scan after
the request in progress, keeping what was found.

Options:
  --port LINE   the serial port, e.g. /dev/ttyUSB0, or tcp://HOST:PORT, rfc2217://HOST:PORT,
                modbus-tcp://HOST[:PORT]
  --ids A-B     the device IDs to try, %1, or one ID N [%2-%3]
  --baud LIST   the baud rates to try, separated by commas, e.g. 9600,19200 [all five]
  --frame LIST  the data frames whose parities to try, e.g. N81,E81 (N81, N82, E81, E82, O81,
                O82 or 0 to 5; the stop bits do not matter to a scan) [all three parities]
  --first       stop at the first transmitter found
  --retries N   how often a found device's information read goes out again, 0 to 5 [2];
                the probes go out once
  --timeout MS  the reply timeout, 5 to 2000 ms: the probes' turnaround allowance [20] and
                that of a found device's reads [65]; with --full only the reads
  --full        the fixed sweep of every combination, which takes none of the options above
  --json        one JSON object a line:
                  {"baud":19200,"baudIndex":1,"frame":"E81","frameIndex":2,"id":5,
                   "model":"HTX-40","serial":"A-0005"}
                (a baud rate or frame the device stores outside the tables is null, its index
                as stored)
  -h, --help    this text

Exit status: 0 when the scan ran, whether or not it found a transmitter; 1 when the port cannot
be opened; 2 for a usage error.)")
        .arg(DeviceId::range())
        .arg(DeviceId::first)
        .arg(DeviceId::last);
}

QString baudText(int index)
{
    return index >= 0 && index < Constant::baudRate.size() ? QString::number(Constant::baudRate.at(index))
                                                           : QString("index %1").arg(index);
}

QString frameText(int index)
{
    const QString name = CliOptions::frameName(index);
    return name.isEmpty() ? QString("index %1").arg(index) : name;
}

QJsonObject json(const SearchResult &found)
{
    const QString frame = CliOptions::frameName(found.dataFrameIndex);
    const bool knownBaud = found.baudRateIndex >= 0 && found.baudRateIndex < Constant::baudRate.size();
    return {{"id", found.address},
            {"baud", knownBaud ? QJsonValue(Constant::baudRate.at(found.baudRateIndex)) : QJsonValue()},
            {"baudIndex", found.baudRateIndex},
            {"frame", frame.isEmpty() ? QJsonValue() : QJsonValue(frame)},
            {"frameIndex", found.dataFrameIndex},
            {"model", found.model},
            {"serial", found.serialNo}};
}

QString row(const QString &id, const QString &baud, const QString &frame, const QString &model, const QString &serial)
{
    return QString("%1 %2 %3 %4 %5").arg(id, -4).arg(baud, -9).arg(frame, -9).arg(model, -17).arg(serial).trimmed();
}

bool sameDevice(const SearchResult &a, const SearchResult &b)
{
    return a.address == b.address && a.baudRateIndex == b.baudRateIndex && a.dataFrameIndex == b.dataFrameIndex &&
           a.model == b.model && a.serialNo == b.serialNo;
}

// The scan's plan from the options; nothing, with the usage error printed, when they do not go
// together.
std::optional<ScanPlan> planOf(const QCommandLineParser &parser, const QCommandLineOption &full,
                               const QCommandLineOption &ids, const QCommandLineOption &bauds,
                               const QCommandLineOption &frames, const QCommandLineOption &first,
                               const LineOptions &line, bool idsOnly)
{
    if (parser.isSet(full)) {
        for (const QCommandLineOption *option : {&ids, &bauds, &frames, &first})
            if (parser.isSet(*option)) {
                usageError("scan", QString("--full takes no --%1").arg(option->names().first()));
                return std::nullopt;
            }
        return idsOnly ? ScanPlan::idsOnly(QuickScanOptions::on(line), ScanSetting{}) : ScanPlan::full();
    }
    QuickScanOptions options = QuickScanOptions::on(line);
    QString error;
    if (parser.isSet(ids)) {
        const auto range = CliOptions::parseIdRange(parser.value(ids), &error);
        if (!range) {
            usageError("scan", error);
            return std::nullopt;
        }
        std::tie(options.firstId, options.lastId) = *range;
    }
    if (parser.isSet(bauds)) {
        const auto rates = CliOptions::parseBaudRates(parser.value(bauds), &error);
        if (!rates) {
            usageError("scan", error);
            return std::nullopt;
        }
        options.baudRates = *rates;
    }
    if (parser.isSet(frames)) {
        const auto parities = CliOptions::parseParities(parser.value(frames), &error);
        if (!parities) {
            usageError("scan", error);
            return std::nullopt;
        }
        options.parities = *parities;
    }
    options.stopAtFirst = parser.isSet(first);
    // The first rate and frame given are the ones the technician expects most.
    const ScanSetting current{options.baudRates.first(), options.parities.first()};
    return idsOnly ? ScanPlan::idsOnly(options, current) : ScanPlan::quick(options, current, std::nullopt);
}

QString statusText(const ScanStatus &status, int found)
{
    const char parity = status.setting.parity == QSerialPort::EvenParity  ? 'E'
                        : status.setting.parity == QSerialPort::OddParity ? 'O'
                                                                          : 'N';
    const qint64 seconds = (status.msLeft + 999) / 1000;
    return QString("Scanning %1 %2, ID %3: %4 found, %5:%6 left")
        .arg(status.setting.baudRate)
        .arg(parity)
        .arg(status.id)
        .arg(found)
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QChar('0'));
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption portOption("port", {}, "path");
    const QCommandLineOption fullOption("full");
    const QCommandLineOption idsOption("ids", {}, "a-b");
    const QCommandLineOption baudOption("baud", {}, "list");
    const QCommandLineOption frameOption("frame", {}, "list");
    const QCommandLineOption firstOption("first");
    const QCommandLineOption jsonOption("json");
    const LineFlags lineFlags;
    parser.addOptions({portOption, fullOption, idsOption, baudOption, frameOption, firstOption, jsonOption});
    lineFlags.addTo(parser);
    if (const auto status = parseArguments(parser, scanCommand(), arguments))
        return *status;
    const auto lineOptions = lineFlags.take(parser, "scan");
    if (!lineOptions)
        return ExitStatus::usageError;
    QString error;
    const auto line = CliOptions::parseLine(parser.value(portOption), &error);
    if (!line)
        return usageError("scan", error);
    const QString portName = line->text();
    const auto plan =
        planOf(parser, fullOption, idsOption, baudOption, frameOption, firstOption, *lineOptions, line->hasFixedLine());
    if (!plan)
        return ExitStatus::usageError;
    if (line->hasFixedLine())
        Output::message(QString("ruvi-cli scan: %1: the server sets the line's baud rate and frame; only IDs are tried")
                            .arg(portName));
    const bool asJson = parser.isSet(jsonOption);

    SearchThread worker;
    worker.setPort(portName);
    worker.setPlan(*plan);
    worker.line().setOptions(*lineOptions);
    QThread thread;
    worker.moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, &worker, &SearchThread::run);
    QObject::connect(&worker, &SearchThread::finishThreadSignal, &thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(&thread, &QThread::finished, qApp, &QCoreApplication::quit);

    QList<SearchResult> found;
    std::optional<QString> openFailure;
    QObject::connect(&worker, &SearchThread::tableSignal, qApp, [&](const SearchResult &record) {
        for (const SearchResult &earlier : std::as_const(found))
            if (sameDevice(earlier, record))
                return;
        if (!asJson && found.isEmpty())
            Output::result(row("ID", "Baud", "Frame", "Model", "Serial"));
        found.append(record);
        if (asJson)
            Output::result(json(record));
        else
            Output::result(row(QString::number(record.address), baudText(record.baudRateIndex),
                               frameText(record.dataFrameIndex), record.model, record.serialNo));
    });
    QObject::connect(&worker, &SearchThread::statusSignal, qApp,
                     [&](const ScanStatus &status) { Output::progress(statusText(status, int(found.size()))); });
    QObject::connect(&worker, &SearchThread::errorSignal, qApp, [&](const QString &why) { openFailure = why; });
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, qApp, [&] { worker.close(); });
    bool resultsLost = false;
    LostResults lostResults;
    QObject::connect(&lostResults, &LostResults::lost, qApp, [&](const QString &why) {
        Output::message(QString("ruvi-cli scan: %1; stopped").arg(why));
        resultsLost = true;
        worker.close();
    });

    thread.start();
    QCoreApplication::exec();
    thread.wait();

    if (openFailure) {
        Output::message(QString("ruvi-cli scan: cannot open %1: %2").arg(portName, *openFailure));
        return ExitStatus::deviceFailure;
    }
    if (resultsLost)
        return ExitStatus::deviceFailure;
    Output::message(found.isEmpty() ? QString("No transmitter found.")
                                    : QString("%1 transmitter(s) found.").arg(found.size()));
    return ExitStatus::success;
}

} // namespace

Command scanCommand()
{
    return {"scan", "search a line for transmitters", help, run};
}
