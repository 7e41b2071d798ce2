#pragma once

#include "diskqueue.h"
#include "mqttclient.h"
#include "publisheroptions.h"
#include "reading.h"

#include <QObject>
#include <map>
#include <optional>

namespace Mqtt {

// The topics of one transmitter on their own broker connection, whose last will sets its
// status "offline". Readings go through the device's disk queue and leave it only when the
// broker has acknowledged them. Lives on the publisher's thread; the connection's events come
// to it queued from the network thread.
class DevicePublisher : public QObject
{
    Q_OBJECT

public:
    DevicePublisher(const PublisherOptions &options, const QString &serial, const QString &queueDirectory,
                    QObject *parent = nullptr);
    ~DevicePublisher() override;

    // Opens the queue and starts the connection; false, with the reason, when either cannot be
    // had. Readings already in the queue go out once connected.
    bool start(QString *error);
    void setInfo(const DeviceInfo &info);
    void add(const Reading &reading);
    // "offline" to the status topic, then a clean disconnect. The queue keeps what was not
    // acknowledged.
    void stop();
    QString serial() const { return serialNo; }
    // The readings dropped from the full queue since start().
    qint64 dropped() const { return queue.dropped(); }

signals:
    void connectionChanged(bool connected, const QString &reason);
    void problem(const QString &message);
    void queueChanged(int held, qint64 dropped);

private:
    void connected();
    void disconnected(const QString &reason);
    void acknowledged(int id);
    // Hands waiting readings to the connection while it has room for them.
    void sendWaiting();
    // The info and, when asked for, the discovery configurations; retained.
    void publishInfo();
    void publishState(const QByteArray &topic, const QByteArray &payload);
    void reportQueue();

    PublisherOptions options;
    QString serialNo;
    QByteArray readingTopic;
    QByteArray infoTopic;
    QByteArray statusTopic;
    QString level;
    DiskQueue queue;
    std::optional<MqttClient> client;
    std::optional<DeviceInfo> info;
    std::map<int, quint64> inFlight; // message id to queue sequence
    bool isConnected = false;
    bool reported = false; // whether a connection state has been reported yet
    QString lastReason;
    bool full = false; // the queue has dropped readings since it last had room
    qint64 droppedBeforeFull = 0;
};

} // namespace Mqtt
