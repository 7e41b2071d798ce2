#include "logsinks.h"

#include "deviceoptions.h"
#include "devicereport.h"
#include "output.h"
#include "readingreport.h"

LogSinks::LogSinks(const QString &folder, Rotation rotation, std::unique_ptr<Mqtt::Publisher> publisher,
                   std::unique_ptr<MetricsEndpoint> metrics, QObject *parent)
    : QObject(parent), folder(folder), rotation(rotation), publisher(std::move(publisher)), metrics(std::move(metrics))
{
    if (this->publisher && this->metrics)
        connect(this->publisher.get(), &Mqtt::Publisher::queueChanged, this,
                [this](const QString &serial, int held, qint64 dropped) { this->metrics->queue(serial, held, dropped); });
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
        publisher->publishInfo(DeviceReport::mqttInfo(line, model));
    if (metrics)
        metrics->connected(index, line, model);
    // A device that answers again goes on in its file, unless it is another one now or its
    // readings have other columns (its unit system was changed, say).
    if (folder.isEmpty() || device.file.fits(model))
        return;
    openFile(device, QDateTime::currentDateTime());
}

void LogSinks::openFile(Device &device, const QDateTime &start)
{
    closeFile(device);
    QString error;
    if (device.file.open(folder, device.line.id, device.model, start, &error)) {
        device.syncCopy = syncs.add(device.file.handle(), device.file.path());
        Output::message(QString("ruvi-cli log: %1: writing %2").arg(deviceName(device.line), device.file.path()));
    } else
        Output::message(QString("ruvi-cli log: %1: %2; its readings are not written").arg(deviceName(device.line), error),
                        Output::Priority::Warning);
}

bool LogSinks::rotationDue(const Device &device, const QDateTime &time) const
{
    return (rotation.daily && time.date() != device.file.openedOn()) ||
           (rotation.maxBytes > 0 && device.file.size() >= rotation.maxBytes);
}

void LogSinks::reading(int index, const LiveReading &reading, const QDateTime &time)
{
    Device &device = devices.at(index);
    if (publisher)
        publisher->publishReading(ReadingReport::mqttReading(device.line.id, device.model, reading, time));
    if (metrics)
        metrics->reading(index, reading, time);
    if (device.file.isOpen() && rotationDue(device, time))
        openFile(device, time);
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

void LogSinks::lost(int index)
{
    if (metrics)
        metrics->lost(index);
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
