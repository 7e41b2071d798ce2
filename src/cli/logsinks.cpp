#include "logsinks.h"

#include "deviceoptions.h"
#include "devicereport.h"
#include "output.h"
#include "readingreport.h"

LogSinks::LogSinks(const QString &folder, Rotation rotation, std::unique_ptr<Mqtt::Publisher> publisher,
                   std::unique_ptr<MetricsEndpoint> metrics, QObject *parent)
    : QObject(parent), publisher(std::move(publisher)), metrics(std::move(metrics))
{
    if (this->publisher && this->metrics)
        connect(
            this->publisher.get(), &Mqtt::Publisher::queueChanged, this,
            [this](const QString &serial, int held, qint64 dropped) { this->metrics->queue(serial, held, dropped); });
    if (!folder.isEmpty())
        files = std::make_unique<RecordFolder>(folder, rotation, [](const QString &message, bool warning) {
            Output::message("ruvi-cli log: " + message, warning ? Output::Priority::Warning : Output::Priority::Info);
        });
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
    if (files)
        files->connected(index, deviceName(line), line.id, model.info.serialNo, LivePoll::columns(model));
}

void LogSinks::reading(int index, const LiveReading &reading, const QDateTime &time)
{
    const Device &device = devices.at(index);
    if (publisher)
        publisher->publishReading(ReadingReport::mqttReading(device.line.id, device.model, reading, time));
    if (metrics)
        metrics->reading(index, reading, time);
    if (files)
        files->reading(index, LivePoll::values(reading), time);
}

void LogSinks::lost(int index)
{
    if (metrics)
        metrics->lost(index);
}

qint64 LogSinks::finish()
{
    const qint64 lost = files ? files->finish() : 0;
    if (publisher)
        publisher->stop();
    return lost;
}
