#pragma once

#include "publisheroptions.h"
#include "reading.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <map>
#include <memory>

namespace Mqtt {

class DevicePublisher;

// Readings of any number of transmitters to one MQTT broker, from any thread, without waiting:
//     PREFIX/<serial>/reading  each reading, QoS 1
//     PREFIX/<serial>/info     retained, the device as it describes itself
//     PREFIX/<serial>/status   retained, "online"; "offline" as the connection's last will and
//                              when the publisher stops
// Each serial number gets its own connection (a will is a connection's) and its own queue on
// disk, which holds its readings until the broker has acknowledged them: a broker that is away
// or a program that is restarted loses none of them within the queue's limit, and they go out
// in the order they were taken. The work happens on the publisher's own thread; what it has to
// say comes as signals, queued to the thread the publisher was made on.
//
//     Mqtt::Publisher publisher(options);
//     if (!publisher.start(&error)) ...
//     publisher.publishInfo(info);        // once the device is known
//     publisher.publishReading(reading);  // every poll, from the poller's thread
class Publisher : public QObject
{
    Q_OBJECT

public:
    explicit Publisher(const PublisherOptions &options, QObject *parent = nullptr);
    ~Publisher() override;

    // Checks the options and starts the publisher's thread; false, with the reason, when they
    // cannot work. A broker that is away is no error: it is tried again with growing pauses.
    bool start(QString *error);
    // Thread-safe between start() and stop(); they return at once. Info is sent again on every
    // connection.
    void publishInfo(const DeviceInfo &info);
    void publishReading(const Reading &reading);
    // "offline" for every device, clean disconnects, the thread ended. Waits at most the
    // options' stopWaitMs for each connected device. Also done by the destructor.
    void stop();

signals:
    // Every change; reason says why a connection failed or was lost, in words.
    void connectionChanged(const QString &serial, bool connected, const QString &reason);
    // A queue that cannot be opened or written, a damaged queue entry put aside, the queue
    // full and readings dropped, and the like.
    void problem(const QString &serial, const QString &message);
    // The readings the device's queue holds (waiting and in flight) and those it has dropped.
    void queueChanged(const QString &serial, int held, qint64 dropped);

private:
    // Queues work for the serial number's device on the publisher's thread.
    void onDevice(const QString &serial, const std::function<void(DevicePublisher &)> &work);
    // On the publisher's thread only.
    DevicePublisher *device(const QString &serial);

    PublisherOptions options;
    QThread thread;
    std::unique_ptr<QObject> context;                            // lives on the thread: what is queued there runs there
    std::map<QString, std::unique_ptr<DevicePublisher>> devices; // by topic level
    std::map<QString, QString> failed;                           // topic levels whose publisher could not start: why
};

// The directory below queueDirectory that holds this serial number's queue.
QString deviceQueueDirectory(const QString &queueDirectory, const QString &serial);

} // namespace Mqtt
