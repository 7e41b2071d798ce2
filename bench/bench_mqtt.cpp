// Readings to an MQTT subscriber through a real mosquitto on this machine, with the publisher's
// production settings and its disk queue (each reading synced before it is sent):
//   mqtt_reading_to_subscriber_ms  from publishReading() to the subscriber's callback, median
//                                  of 200 readings at 50 a second (and the largest)
//   mqtt_outage_lost               readings lost when the broker is stopped for 30 s and started
//                                  again on the same port, ten readings a second throughout
//   mqtt_outage_duplicates         readings the subscriber got twice (QoS 1 allows them)
//   mqtt_outage_catchup_ms         from the broker's restart until the subscriber has every reading
//                                  taken while it was away
#include "bench_rig.h"
#include "broker.h"
#include "numberedreading.h"
#include "payload.h"
#include "publisher.h"
#include "subscriber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const QString serial = "BENCH-1";
constexpr int latencyReadings = 200;
constexpr int latencyIntervalMs = 20;
constexpr int outageIntervalMs = 100;
constexpr int beforeOutageMs = 5000;
constexpr int outageMs = 30000;
constexpr int afterOutageMs = 5000;
constexpr int deliveryTimeoutMs = 120000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

Mqtt::Reading reading(int n)
{
    return NumberedReading::make(serial, n);
}

// Reading number to the time it first came.
QMap<int, qint64> arrivals(const Subscriber &subscriber, int *duplicates = nullptr)
{
    QMap<int, qint64> first;
    int twice = 0;
    for (const Subscriber::Message &m : subscriber.messages(Mqtt::readingTopic(Mqtt::defaultPrefix, serial))) {
        const int n = NumberedReading::numberOf(m.payload);
        if (first.contains(n))
            ++twice;
        else
            first.insert(n, m.receivedNs);
    }
    if (duplicates)
        *duplicates = twice;
    return first;
}

struct Rig
{
    QTemporaryDir dir;
    Broker broker;
    Subscriber subscriber;
    std::unique_ptr<Mqtt::Publisher> publisher;
    bool connected = false;

    bool start()
    {
        QString error;
        if (!broker.start(&error) || !subscriber.start(broker.port(), "ruvi/#", &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        Mqtt::PublisherOptions options;
        options.host = "127.0.0.1";
        options.port = broker.port();
        options.queueDirectory = dir.filePath("queue");
        publisher = std::make_unique<Mqtt::Publisher>(options);
        QObject::connect(publisher.get(), &Mqtt::Publisher::connectionChanged,
                         [this](const QString &, bool up, const QString &) { connected = up; });
        QObject::connect(publisher.get(), &Mqtt::Publisher::problem, [](const QString &, const QString &message) {
            std::fprintf(stderr, "publisher: %s\n", qPrintable(message));
        });
        if (!publisher->start(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        // The first reading makes the device's connection.
        publisher->publishReading(reading(-1));
        if (!waitUntil([this] { return subscriber.subscribed() && arrivals(subscriber).contains(-1); },
                       deliveryTimeoutMs)) {
            std::fprintf(stderr, "no reading came through the broker\n");
            return false;
        }
        return true;
    }
};

bool latency()
{
    Rig rig;
    if (!rig.start())
        return false;
    QVector<qint64> sentNs(latencyReadings);
    int next = 0;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (next == latencyReadings)
            return poller.stop();
        sentNs[next] = nowNs();
        rig.publisher->publishReading(reading(next));
        ++next;
    });
    poller.start(latencyIntervalMs);
    if (!waitUntil([&] { return arrivals(rig.subscriber).size() == latencyReadings + 1; }, deliveryTimeoutMs)) {
        std::fprintf(stderr, "only %d of %d readings came\n", int(arrivals(rig.subscriber).size()) - 1,
                     latencyReadings);
        return false;
    }
    const QMap<int, qint64> came = arrivals(rig.subscriber);
    QVector<double> ms;
    for (int n = 0; n < latencyReadings; ++n)
        ms.append((came.value(n) - sentNs[n]) / 1e6);
    BenchRig::reportSpread("mqtt_reading_to_subscriber", ms, "ms");
    return true;
}

bool outage()
{
    Rig rig;
    if (!rig.start())
        return false;
    int next = 0;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] { rig.publisher->publishReading(reading(next++)); });
    poller.start(outageIntervalMs);
    waitUntil([] { return false; }, beforeOutageMs);
    rig.broker.stop();
    const int firstAway = next;
    waitUntil([] { return false; }, outageMs);
    const int firstBack = next;
    QString error;
    if (!rig.broker.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const qint64 restartNs = nowNs();
    waitUntil([] { return false; }, afterOutageMs);
    poller.stop();
    const int taken = next;
    waitUntil([&] { return arrivals(rig.subscriber).size() == taken + 1; }, deliveryTimeoutMs);

    int duplicates = 0;
    const QMap<int, qint64> came = arrivals(rig.subscriber, &duplicates);
    int lost = 0;
    qint64 lastNs = restartNs;
    for (int n = 0; n < taken; ++n) {
        if (!came.contains(n))
            ++lost;
        else if (n >= firstAway && n < firstBack)
            lastNs = std::max(lastNs, came.value(n));
    }
    std::fprintf(stderr, "%d readings taken, %d of them while the broker was away\n", taken, firstBack - firstAway);
    BenchRig::report("mqtt_outage_lost", lost, "readings");
    BenchRig::report("mqtt_outage_duplicates", duplicates, "readings");
    BenchRig::report("mqtt_outage_catchup_ms", (lastNs - restartNs) / 1e6, "ms");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return latency() && outage() ? 0 : 1;
}
