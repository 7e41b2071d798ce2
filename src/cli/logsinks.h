#pragma once

#include "clioptions.h"
#include "device/livereading.h"
#include "files/recordfolder.h"
#include "line/connectinfo.h"
#include "metricsendpoint.h"
#include "model/devicemodel.h"
#include "publisher.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

// Where the log's readings go: one record file per device in a folder (RecordFolder), an MQTT
// broker and a Prometheus endpoint.
class LogSinks : public QObject
{
    Q_OBJECT

public:
    using Rotation = CliOptions::Rotation;

    // folder: empty for no files; publisher: none for no broker, else started; metrics: none for
    // no endpoint, else started.
    LogSinks(const QString &folder, Rotation rotation, std::unique_ptr<Mqtt::Publisher> publisher,
             std::unique_ptr<MetricsEndpoint> metrics, QObject *parent = nullptr);

    // index: the device's place on the command line; line: its ID and line settings.
    void connected(int index, const ConnectInfo &line, const DeviceModel &device);
    void reading(int index, const LiveReading &reading, const QDateTime &time);
    // The device stopped answering.
    void lost(int index);
    // Files synced and closed, "offline" published for every device; once. The number of
    // readings that did not reach their files (each device's said on standard error).
    qint64 finish();

private:
    struct Device
    {
        ConnectInfo line;
        DeviceModel model;
    };

    std::unique_ptr<RecordFolder> files; // none for no folder
    std::unique_ptr<Mqtt::Publisher> publisher;
    std::unique_ptr<MetricsEndpoint> metrics;
    std::map<int, Device> devices; // by index, once connected
};
