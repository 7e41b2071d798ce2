#include "scancommand.h"

#include "constant.h"
#include "exitstatus.h"
#include "clioptions.h"
#include "output.h"
#include "searchthread.h"
#include "stopsignals.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSerialPort>
#include <QThread>

namespace {

QString help()
{
    return QString::fromUtf8(R"(Usage: ruvi-cli scan --port PATH [--json]

Searches the line on PATH for transmitters as the program's Device Scan does: every device ID
from 1 to 247 at 9600, 19200, 38400, 57600 and 115200 baud, each with no, even and odd parity.
Each transmitter is printed as soon as it is found, with the device ID, baud rate and data frame
it has stored, its model and its serial number; one found again in a later pass is printed once.
A line where nothing answers takes about nine minutes. SIGINT (Ctrl+C) or SIGTERM ends the scan
after the request in progress, keeping what was found.

Options:
  --port PATH  the serial port, e.g. /dev/ttyUSB0
  --json       one JSON object a line:
                 {"baud":19200,"baudIndex":1,"frame":"E81","frameIndex":2,"id":5,
                  "model":"HTX-40","serial":"A-0005"}
               (a baud rate or frame the device stores outside the tables is null, its index
               as stored)
  -h, --help   this text

Exit status: 0 when the scan ran, whether or not it found a transmitter; 1 when the port cannot
be opened; 2 for a usage error.)");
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

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption portOption("port", {}, "path");
    const QCommandLineOption jsonOption("json");
    parser.addOptions({portOption, jsonOption});
    if (const auto status = parseArguments(parser, scanCommand(), arguments))
        return *status;
    const QString portName = parser.value(portOption);
    if (portName.isEmpty())
        return usageError("scan", "--port PATH is required");
    const bool asJson = parser.isSet(jsonOption);

    QSerialPort port;
    port.setPortName(portName);
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(QSerialPort::OneStop);
    SearchThread worker(port);
    QThread thread;
    // From opening to closing only the scan thread uses the port.
    port.moveToThread(&thread);
    worker.moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, &worker, &SearchThread::run);
    QObject::connect(&worker, &SearchThread::finishThreadSignal, &thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(&thread, &QThread::finished, qApp, &QCoreApplication::quit);

    QList<SearchResult> found;
    bool openFailed = false;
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
    QObject::connect(&worker, &SearchThread::progressSignal, qApp,
                     [](int percent) { Output::progress(QString("Scanning: %1 %").arg(percent)); });
    QObject::connect(&worker, &SearchThread::errorSignal, qApp, [&] { openFailed = true; });
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, qApp, [&] { worker.close(); });

    thread.start();
    QCoreApplication::exec();
    thread.wait();

    if (openFailed) {
        Output::message(QString("ruvi-cli scan: cannot open %1: %2").arg(portName, port.errorString()));
        return ExitStatus::deviceFailure;
    }
    Output::message(found.isEmpty() ? QString("No transmitter found.")
                                    : QString("%1 transmitter(s) found.").arg(found.size()));
    return ExitStatus::success;
}

} // namespace

Command scanCommand()
{
    return {"scan", "search a line for transmitters", help, run};
}
