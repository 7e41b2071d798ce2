#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

struct mosquitto;

// One connection to a broker through libmosquitto, driven by a network thread of its own that
// connects, reconnects with back-off for as long as the client runs, and keeps the connection
// alive. Messages go out at QoS 1; libmosquitto keeps those not yet acknowledged and sends them
// again after a reconnect, so an acknowledgement may come long after the publish.
//
// The events are called on the network thread; they must return quickly and not call back into
// this client's stop().
class MqttClient
{
public:
    struct Settings
    {
        QString host;
        int port = 1883;
        QString clientId;
        QString username;    // empty: none
        QByteArray password; // empty: none; never written anywhere
        QString caFile;      // not empty: TLS, the broker's certificate checked against this CA
        int keepAliveS = 15;
        int reconnectMinMs = 500; // the first retry; doubled each time up to reconnectMaxMs
        int reconnectMaxMs = 10000;
        int maxInFlight = 20;
        QByteArray willTopic; // published retained by the broker when the connection is lost
        QByteArray willPayload;
    };
    struct Events
    {
        std::function<void()> connected;
        // The connection failed or was lost; reason in words, never holding the password.
        std::function<void(const QString &reason)> disconnected;
        // The broker acknowledged the message with this id.
        std::function<void(int id)> published;
    };

    MqttClient(const Settings &settings, const Events &events);
    ~MqttClient();
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    // Sets the connection up and starts the network thread; false, with the reason, when the
    // settings cannot work (an unreadable CA file, ...). A broker that is away is no error: the
    // thread keeps trying.
    bool start(QString *error);
    // The message id, or nothing, with the reason.
    std::optional<int> publish(const QByteArray &topic, const QByteArray &payload, bool retain, QString *error);
    bool isConnected() const { return connected; }
    // When connected, publishes the last message retained and waits up to waitMs for the broker
    // to acknowledge it; then disconnects cleanly (the will is not sent) and ends the thread.
    void stop(const QByteArray &lastTopic, const QByteArray &lastPayload, int waitMs);

private:
    static void onConnect(mosquitto *, void *self, int code);
    static void onDisconnect(mosquitto *, void *self, int code);
    static void onPublish(mosquitto *, void *self, int id);
    static void onLog(mosquitto *, void *self, int level, const char *text);
    void run();
    QString reason(int code, int savedErrno) const;
    void lost(const QString &why);
    // Waits for the retry delay unless stop() comes first; doubles the delay.
    void backOff();

    Settings settings;
    Events events;
    mosquitto *handle = nullptr;
    std::thread thread;
    std::atomic<bool> connected{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> disconnecting{false};

    std::mutex mutex; // guards what follows, shared by stop() and the network thread
    std::condition_variable changed;
    bool collectAcks = false;
    std::set<int> acks;

    // The network thread's own.
    int retryDelayMs = 0;
    QString refusal;    // the broker's reason for refusing the last connection attempt
    QString tlsFailure; // what TLS refused last ("certificate verify failed")
};
