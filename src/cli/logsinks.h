#pragma once

#include "clioptions.h"
#include "device/livereading.h"
#include "files/backgroundsync.h"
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
// thread of their own, and when the log ends. Rows that a file cannot take (a full disk) wait and
// are written once it can; that is said once when it starts and once when it ends.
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
    // Files synced and closed, "offline" published for every device; once. The number of
    // readings that did not reach their files (each device's said on standard error).
    qint64 finish();

private:
    struct Device
    {
        ConnectInfo line;
        DeviceModel model;
        RecordFile file;
        int syncCopy = -1;    // the file's descriptor as the sync thread holds it
        bool waiting = false; // rows wait for room, and it was said
        qint64 lost = 0;      // of the files closed
    };
    // Says why the syncs that failed did.
    void checkSyncs();
    // A new file for the device, named after start; said so, or why not.
    void openFile(Device &device, const QDateTime &start);
    bool rotationDue(const Device &device, const QDateTime &time) const;
    void closeFile(Device &device);

    QString folder;
    Rotation rotation;
    std::unique_ptr<Mqtt::Publisher> publisher;
    std::unique_ptr<MetricsEndpoint> metrics;
    std::map<int, Device> devices; // by index, once connected
    BackgroundSync syncs{syncIntervalMs};
    QTimer syncCheck;
};
