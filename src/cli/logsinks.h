#pragma once

#include "backgroundsync.h"
#include "clioptions.h"
#include "device/livereading.h"
#include "line/connectinfo.h"
#include "metricsendpoint.h"
#include "model/devicemodel.h"
#include "publisher.h"
#include "recordfile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>

// Where the log's readings go: one record file per device in a folder, an MQTT broker and a
// Prometheus endpoint.
// Each row is written as it comes; the files are synced to the disk every few seconds on a
// thread of their own, and when the log ends. A file that fails is said so once and closed, and
// the device's later readings go to the broker only.
class LogSinks : public QObject
{
    Q_OBJECT

public:
    static constexpr int syncIntervalMs = 5000;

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
    // Files synced and closed, "offline" published for every device; once.
    void finish();

private:
    struct Device
    {
        ConnectInfo line;
        DeviceModel model;
        RecordFile file;
    };
    // Says why the syncs that failed did.
    void checkSyncs();
    // A new file for the device, named after start; said so, or why not.
    void openFile(Device &device, const QDateTime &start);
    bool rotationDue(const Device &device, const QDateTime &time) const;
    // Says why the file failed and closes it.
    void fileFailed(Device &device, const QString &error);
    void closeFile(Device &device);

    QString folder;
    Rotation rotation;
    std::unique_ptr<Mqtt::Publisher> publisher;
    std::unique_ptr<MetricsEndpoint> metrics;
    std::map<int, Device> devices; // by index, once connected
    BackgroundSync syncs{syncIntervalMs};
    QTimer syncCheck;
};
