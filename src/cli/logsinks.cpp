#include "logsinks.h"

#include "deviceoptions.h"
#include "devicereport.h"
#include "output.h"
#include "readingreport.h"

LogSinks::LogSinks(const QString &folder, std::unique_ptr<Mqtt::Publisher> publisher, QObject *parent)
    : QObject(parent), folder(folder), publisher(std::move(publisher))
{
    connect(&syncCheck, &QTimer::timeout, this, &LogSinks::checkSyncs);
    if (!folder.isEmpty())
        syncCheck.start(syncIntervalMs);
}

void LogSinks::connected(int index, const ConnectInfo &line, const DeviceModel &model)
{
    Device &device = devices[index];
    device.line = line;
    device.model = model;
    if (publisher)
        publisher->publishInfo(DeviceReport::mqttInfo(model));
    // A device that answers again goes on in its file, unless it is another one now or its
    // readings have other columns (its unit system was changed, say).
    if (folder.isEmpty() || device.file.fits(model))
        return;
    closeFile(device);
    QString error;
    if (device.file.open(folder, line.id, model, QDateTime::currentDateTime(), &error)) {
        device.syncCopy = syncs.add(device.file.handle(), device.file.path());
        Output::message(QString("ruvi-cli log: %1: writing %2").arg(deviceName(line), device.file.path()));
    } else
        Output::message(QString("ruvi-cli log: %1: %2; its readings are not written").arg(deviceName(line), error));
}

void LogSinks::reading(int index, const LiveReading &reading, const QDateTime &time)
{
    Device &device = devices.at(index);
    if (publisher)
        publisher->publishReading(ReadingReport::mqttReading(device.line.id, device.model, reading, time));
    if (!device.file.isOpen()) {
        if (!folder.isEmpty())
            ++device.lost;
        return;
    }
    QString error;
    const bool written = device.file.append(reading, time, &error);
    if (written == !device.waiting)
        return;
    device.waiting = !written;
    if (!written)
        Output::message(QString("ruvi-cli log: %1: %2; its readings wait (up to %3) until they can be written")
                            .arg(deviceName(device.line), error)
                            .arg(RecordFile::maxWaiting));
    else
        Output::message(QString("ruvi-cli log: %1: writing %2 again; %3 readings were dropped meanwhile")
                            .arg(deviceName(device.line), device.file.path())
                            .arg(device.file.lost()));
}

void LogSinks::checkSyncs()
{
    for (const QString &failure : syncs.takeFailures())
        Output::message(QString("ruvi-cli log: %1; the file is no longer synced").arg(failure));
}

void LogSinks::closeFile(Device &device)
{
    if (!device.file.isOpen())
        return;
    syncs.release(device.syncCopy);
    QString error;
    if (!device.file.close(&error))
        Output::message("ruvi-cli log: " + error);
    device.lost += device.file.lost();
    device.waiting = false;
}

qint64 LogSinks::finish()
{
    syncCheck.stop();
    qint64 lost = 0;
    for (auto &[index, device] : devices) {
        closeFile(device);
        if (device.lost > 0)
            Output::message(QString("ruvi-cli log: %1: %2 readings were not written to its file")
                                .arg(deviceName(device.line))
                                .arg(device.lost));
        lost += device.lost;
    }
    checkSyncs();
    if (publisher)
        publisher->stop();
    return lost;
}
