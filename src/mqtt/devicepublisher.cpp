#include "devicepublisher.h"

#include "discovery.h"

#include <QSysInfo>
#include <algorithm>
#include <unistd.h>

namespace Mqtt {

DevicePublisher::DevicePublisher(const PublisherOptions &o, const QString &serial, const QString &queueDirectory,
                                 QObject *parent)
    : QObject(parent), options(o), serialNo(serial), readingTopic(Mqtt::readingTopic(o.prefix, serial).toUtf8()),
      infoTopic(Mqtt::infoTopic(o.prefix, serial).toUtf8()), statusTopic(Mqtt::statusTopic(o.prefix, serial).toUtf8()),
      level(topicLevel(serial)), queue(queueDirectory, o.queueLimit)
{
}

DevicePublisher::~DevicePublisher()
{
    stop();
}

bool DevicePublisher::start(QString *error)
{
    if (!queue.open(error))
        return false;
    MqttClient::Settings settings;
    settings.host = options.host;
    settings.port = options.port;
    // Unique on the broker: a second client with the same id would push this one off.
    settings.clientId = QString("ruvi-%1-%2-%3").arg(QSysInfo::machineHostName()).arg(::getpid()).arg(level);
    settings.username = options.username;
    settings.password = options.password;
    settings.caFile = options.caFile;
    settings.keepAliveS = options.keepAliveS;
    settings.reconnectMinMs = options.reconnectMinMs;
    settings.reconnectMaxMs = options.reconnectMaxMs;
    // Room for the status, info and discovery messages beside the readings.
    settings.maxInFlight = options.maxInFlight + 2 + int(options.discoveryKeys.size());
    settings.willTopic = statusTopic;
    settings.willPayload = offline;
    MqttClient::Events events;
    events.connected = [this] {
        QMetaObject::invokeMethod(
            this, [this] { connected(); }, Qt::QueuedConnection);
    };
    events.disconnected = [this](const QString &reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { disconnected(reason); }, Qt::QueuedConnection);
    };
    events.published = [this](int id) {
        QMetaObject::invokeMethod(
            this, [this, id] { acknowledged(id); }, Qt::QueuedConnection);
    };
    client.emplace(settings, events);
    if (!client->start(error)) {
        client.reset();
        return false;
    }
    reportQueue();
    return true;
}

void DevicePublisher::stop()
{
    if (!client)
        return;
    client->stop(statusTopic, offline, options.stopWaitMs);
    client.reset();
}

void DevicePublisher::setInfo(const DeviceInfo &newInfo)
{
    info = newInfo;
    if (isConnected)
        publishInfo();
}

void DevicePublisher::add(const Reading &reading)
{
    QString error;
    const qint64 droppedBefore = queue.dropped();
    const bool stored = queue.append(readingTopic, readingPayload(reading), &error).has_value();
    const bool dropped = queue.dropped() > droppedBefore;
    // A drop is counted and said when the queue fills and when it has room again, not for each.
    if (!stored && !dropped)
        emit problem(error);
    if (dropped && !full) {
        full = true;
        droppedBeforeFull = droppedBefore;
        emit problem(QString("the queue %1 is full (%2 readings): the oldest waiting readings are dropped")
                         .arg(queue.directory())
                         .arg(queue.limit()));
    }
    sendWaiting();
    reportQueue();
}

void DevicePublisher::connected()
{
    isConnected = true;
    reported = true;
    lastReason.clear();
    emit connectionChanged(true, {});
    // Retained state again on every connection: a broker that restarted may have lost it.
    publishState(statusTopic, online);
    if (info)
        publishInfo();
    sendWaiting();
}

void DevicePublisher::disconnected(const QString &reason)
{
    const bool changed = isConnected || !reported || reason != lastReason;
    isConnected = false;
    reported = true;
    lastReason = reason;
    // What is in flight stays so: the connection sends it again once it is back.
    if (changed)
        emit connectionChanged(false, reason);
}

void DevicePublisher::acknowledged(int id)
{
    const auto at = inFlight.find(id);
    if (at == inFlight.end())
        return;
    QString error;
    if (!queue.remove(at->second, &error))
        emit problem(error);
    inFlight.erase(at);
    sendWaiting();
    reportQueue();
}

void DevicePublisher::sendWaiting()
{
    while (isConnected && client && int(inFlight.size()) < options.maxInFlight) {
        QStringList problems;
        const auto message = queue.takeNext(&problems);
        for (const QString &p : std::as_const(problems))
            emit problem(p);
        if (!message)
            break;
        QString error;
        const auto id = client->publish(message->topic, message->payload, false, &error);
        if (!id) {
            queue.putBack(message->sequence);
            emit problem(error);
            break;
        }
        inFlight[*id] = message->sequence;
    }
    // Room for a tenth of the queue, so that a queue kept at its limit by a slow broker is not
    // said full and free again at every reading.
    if (full && queue.size() <= queue.limit() - std::max(1, queue.limit() / 10)) {
        full = false;
        emit problem(QString("the queue %1 has room again; %2 readings were dropped while it was full, %3 in all")
                         .arg(queue.directory())
                         .arg(queue.dropped() - droppedBeforeFull)
                         .arg(queue.dropped()));
    }
}

void DevicePublisher::publishInfo()
{
    publishState(infoTopic, infoPayload(*info));
    if (options.discoveryPrefix.isEmpty())
        return;
    for (const RetainedMessage &m : discoveryMessages(options.discoveryPrefix, options.prefix, *info, options.discoveryKeys))
        publishState(m.topic, m.payload);
}

void DevicePublisher::publishState(const QByteArray &topic, const QByteArray &payload)
{
    QString error;
    if (!client->publish(topic, payload, true, &error))
        emit problem(error);
}

void DevicePublisher::reportQueue()
{
    emit queueChanged(queue.size(), queue.dropped());
}

} // namespace Mqtt
