#include "mqttclient.h"

#include "cafile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mosquitto.h>

namespace {

// How long one pass of the network loop may wait for the socket; stop() is noticed within it.
constexpr int loopTimeoutMs = 100;
constexpr int qos = 1;

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MqttClient::MqttClient(const Settings &s, const Events &e) : settings(s), events(e), retryDelayMs(s.reconnectMinMs) {}

MqttClient::~MqttClient()
{
    stop({}, {}, 0);
    if (handle)
        mosquitto_destroy(handle);
}

bool MqttClient::start(QString *error)
{
    initLibrary();
    const auto fail = [&](const QString &why) {
        *error = why;
        return false;
    };
    handle = mosquitto_new(settings.clientId.toUtf8().constData(), true, this);
    if (!handle)
        return fail(QString("cannot set up an MQTT client: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    mosquitto_threaded_set(handle, true);
    mosquitto_int_option(handle, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_max_inflight_messages_set(handle, unsigned(settings.maxInFlight));
    mosquitto_connect_callback_set(handle, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(handle, &MqttClient::onDisconnect);
    mosquitto_publish_callback_set(handle, &MqttClient::onPublish);
    mosquitto_log_callback_set(handle, &MqttClient::onLog);
    if (!settings.willTopic.isEmpty() &&
        mosquitto_will_set(handle, settings.willTopic.constData(), settings.willPayload.size(),
                           settings.willPayload.constData(), qos, true) != MOSQ_ERR_SUCCESS)
        return fail(QString("the topic %1 cannot take a last will").arg(QString::fromUtf8(settings.willTopic)));
    if (!settings.username.isEmpty() || !settings.password.isEmpty()) {
        const QByteArray user = settings.username.toUtf8();
        if (mosquitto_username_pw_set(handle, user.isEmpty() ? nullptr : user.constData(),
                                      settings.password.isEmpty() ? nullptr : settings.password.constData()) !=
            MOSQ_ERR_SUCCESS)
            return fail("the user name or password cannot be used");
    }
    if (!settings.caFile.isEmpty()) {
        if (const QString problem = Mqtt::caFileProblem(settings.caFile); !problem.isEmpty())
            return fail(problem);
        if (mosquitto_tls_set(handle, QFile::encodeName(settings.caFile).constData(), nullptr, nullptr, nullptr,
                              nullptr) != MOSQ_ERR_SUCCESS)
            return fail(QString("CA file %1: cannot use it for TLS").arg(settings.caFile));
    }
    stopping = false;
    disconnecting = false;
    thread = std::thread([this] { run(); });
    return true;
}

std::optional<int> MqttClient::publish(const QByteArray &topic, const QByteArray &payload, bool retain, QString *error)
{
    int id = 0;
    const int code =
        mosquitto_publish(handle, &id, topic.constData(), payload.size(), payload.constData(), qos, retain);
    if (code != MOSQ_ERR_SUCCESS) {
        *error = QString("cannot publish to %1: %2").arg(QString::fromUtf8(topic), mosquitto_strerror(code));
        return std::nullopt;
    }
    return id;
}

void MqttClient::stop(const QByteArray &lastTopic, const QByteArray &lastPayload, int waitMs)
{
    if (!thread.joinable())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    if (connected && !lastTopic.isEmpty()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            collectAcks = true;
            acks.clear();
        }
        QString error;
        if (const auto id = publish(lastTopic, lastPayload, true, &error)) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_until(lock, deadline, [&] { return acks.count(*id) > 0 || !connected; });
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        disconnecting = true;
    }
    changed.notify_all();
    if (connected) {
        mosquitto_disconnect(handle);
        // The network thread sends the DISCONNECT and sees the socket close.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_until(lock, deadline, [&] { return !connected; });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void MqttClient::onConnect(mosquitto *, void *self, int code)
{
    auto *client = static_cast<MqttClient *>(self);
    if (code != 0) {
        client->refusal = QString("the broker refused the connection: %1").arg(mosquitto_connack_string(code));
        return;
    }
    client->refusal.clear();
    client->retryDelayMs = client->settings.reconnectMinMs;
    client->connected = true;
    if (client->events.connected)
        client->events.connected();
}

void MqttClient::onDisconnect(mosquitto *, void *self, int)
{
    auto *client = static_cast<MqttClient *>(self);
    {
        std::lock_guard<std::mutex> lock(client->mutex);
        client->connected = false;
    }
    client->changed.notify_all();
}

void MqttClient::onPublish(mosquitto *, void *self, int id)
{
    auto *client = static_cast<MqttClient *>(self);
    {
        std::lock_guard<std::mutex> lock(client->mutex);
        if (client->collectAcks)
            client->acks.insert(id);
    }
    client->changed.notify_all();
    if (client->events.published)
        client->events.published(id);
}

void MqttClient::onLog(mosquitto *, void *self, int level, const char *text)
{
    // The library says what TLS refused (certificate, host name, protocol) only in its log; it
    // calls this on the network thread, which reads tlsFailure.
    // "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed": the reason last.
    if (level == MOSQ_LOG_ERR && std::strstr(text, "SSL routines"))
        static_cast<MqttClient *>(self)->tlsFailure = QString::fromUtf8(text).section(':', -1).trimmed();
}

QString MqttClient::reason(int code, int savedErrno) const
{
    if (!refusal.isEmpty())
        return refusal;
    if (code == MOSQ_ERR_TLS && !tlsFailure.isEmpty())
        return "TLS error: " + tlsFailure;
    if (code == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QString::fromUtf8(mosquitto_strerror(code));
}

void MqttClient::lost(const QString &why)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        connected = false;
    }
    changed.notify_all();
    if (events.disconnected)
        events.disconnected(why);
}

void MqttClient::backOff()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::milliseconds(retryDelayMs), [this] { return stopping || disconnecting; });
    retryDelayMs = std::min(retryDelayMs * 2, settings.reconnectMaxMs);
}

void MqttClient::run()
{
    const QByteArray host = settings.host.toUtf8();
    bool attempted = false;
    bool socketUp = false;
    while (!stopping) {
        if (!socketUp) {
            if (disconnecting) {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] { return stopping.load(); });
                break;
            }
            refusal.clear();
            tlsFailure.clear();
            errno = 0;
            const int code =
                attempted ? mosquitto_reconnect_async(handle)
                          : mosquitto_connect_async(handle, host.constData(), settings.port, settings.keepAliveS);
            const int savedErrno = errno;
            attempted = true;
            if (code != MOSQ_ERR_SUCCESS) {
                lost(reason(code, savedErrno));
                backOff();
                continue;
            }
            socketUp = true;
        }
        errno = 0;
        const int code = mosquitto_loop(handle, loopTimeoutMs, 1);
        const int savedErrno = errno;
        if (code == MOSQ_ERR_SUCCESS)
            continue;
        socketUp = false;
        if (disconnecting) {
            // The clean disconnect stop() asked for: nothing to report, nothing to retry.
            std::lock_guard<std::mutex> lock(mutex);
            connected = false;
            changed.notify_all();
            continue;
        }
        lost(reason(code, savedErrno));
        backOff();
    }
}
