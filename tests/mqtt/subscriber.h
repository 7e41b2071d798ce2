#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>

struct mosquitto;
struct mosquitto_message;

// A subscriber of the test's own, on libmosquitto's network thread: keeps every message that
// comes, with the time it came. Its session outlives a broker restart (a fixed client id, no
// clean session, QoS 1), so nothing published to it while it reconnects is missed.
class Subscriber
{
public:
    struct Message
    {
        QString topic;
        QByteArray payload;
        bool retained = false;
        qint64 receivedNs = 0; // on the steady clock of std::chrono
    };

    Subscriber();
    ~Subscriber();
    Subscriber(const Subscriber &) = delete;
    Subscriber &operator=(const Subscriber &) = delete;

    // Connects and subscribes to filter; wait for subscribed() before relying on it.
    bool start(int port, const QString &filter, QString *error, const QString &user = {},
               const QByteArray &password = {}, const QString &caFile = {});
    bool subscribed() const { return subscriptions > 0; }
    // Subscriptions the broker has confirmed: one more after each reconnect.
    int subscriptionCount() const { return subscriptions; }
    QList<Message> messages() const;
    QList<Message> messages(const QString &topic) const;
    // The payload of the last message on topic, or nothing (a null QByteArray).
    QByteArray last(const QString &topic) const;

private:
    static void onConnect(mosquitto *, void *self, int code);
    static void onSubscribe(mosquitto *, void *self, int, int, const int *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    mosquitto *handle = nullptr;
    QByteArray filter;
    std::atomic<int> subscriptions{0};
    mutable std::mutex mutex;
    QList<Message> received;
};

class Broker;

// Starts the broker and a subscriber to ruvi/# on it, and waits up to waitMs until the
// subscription holds; false, with a warning, when either did not come up.
bool startWithSubscriber(Broker &broker, Subscriber &subscriber, int waitMs);
