#include "subscriber.h"

#include "broker.h"

#include <QElapsedTimer>
#include <QTest>

#include <QFile>
#include <QUuid>
#include <chrono>
#include <mosquitto.h>

Subscriber::Subscriber()
{
    mosquitto_lib_init();
}

Subscriber::~Subscriber()
{
    if (!handle)
        return;
    mosquitto_disconnect(handle);
    mosquitto_loop_stop(handle, false);
    mosquitto_destroy(handle);
}

bool Subscriber::start(int port, const QString &topicFilter, QString *error, const QString &user,
                       const QByteArray &password, const QString &caFile)
{
    filter = topicFilter.toUtf8();
    const QByteArray id = "test-sub-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).left(8);
    handle = mosquitto_new(id.constData(), false, this);
    mosquitto_int_option(handle, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(handle, &Subscriber::onConnect);
    mosquitto_subscribe_callback_set(handle, &Subscriber::onSubscribe);
    mosquitto_message_callback_set(handle, &Subscriber::onMessage);
    // Back at once when the broker is, so that the test's waits are the publisher's.
    mosquitto_reconnect_delay_set(handle, 1, 1, false);
    if (!user.isEmpty())
        mosquitto_username_pw_set(handle, user.toUtf8().constData(), password.constData());
    if (!caFile.isEmpty())
        mosquitto_tls_set(handle, QFile::encodeName(caFile).constData(), nullptr, nullptr, nullptr, nullptr);
    int code = mosquitto_connect(handle, "127.0.0.1", port, 30);
    if (code == MOSQ_ERR_SUCCESS)
        code = mosquitto_loop_start(handle);
    if (code != MOSQ_ERR_SUCCESS) {
        *error = QString("subscriber: %1").arg(mosquitto_strerror(code));
        return false;
    }
    return true;
}

void Subscriber::onConnect(mosquitto *handle, void *self, int code)
{
    auto *subscriber = static_cast<Subscriber *>(self);
    if (code == 0)
        mosquitto_subscribe(handle, nullptr, subscriber->filter.constData(), 1);
}

void Subscriber::onSubscribe(mosquitto *, void *self, int, int, const int *)
{
    ++static_cast<Subscriber *>(self)->subscriptions;
}

void Subscriber::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *subscriber = static_cast<Subscriber *>(self);
    Message m;
    m.receivedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    m.topic = QString::fromUtf8(message->topic);
    m.payload = QByteArray(static_cast<const char *>(message->payload), message->payloadlen);
    m.retained = message->retain;
    std::lock_guard<std::mutex> lock(subscriber->mutex);
    subscriber->received.append(m);
}

QList<Subscriber::Message> Subscriber::messages() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

QList<Subscriber::Message> Subscriber::messages(const QString &topic) const
{
    QList<Message> on;
    for (const Message &m : messages())
        if (m.topic == topic)
            on.append(m);
    return on;
}

QByteArray Subscriber::last(const QString &topic) const
{
    const QList<Message> on = messages(topic);
    return on.isEmpty() ? QByteArray() : on.last().payload;
}

bool startWithSubscriber(Broker &broker, Subscriber &subscriber, int waitMs)
{
    QString error;
    if (!broker.start(&error) || !subscriber.start(broker.port(), "ruvi/#", &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!subscriber.subscribed() && clock.elapsed() < waitMs)
        QTest::qWait(10);
    return subscriber.subscribed();
}
