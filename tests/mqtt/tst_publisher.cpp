// The publisher against a real mosquitto: what a subscriber receives, the retained state, the
// last will, a broker outage and a publisher restart with readings queued on disk, the queue's
// bound, a password that is never shown, TLS.
#include "broker.h"
#include "numberedreading.h"
#include "payload.h"
#include "publisher.h"
#include "subscriber.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

constexpr int waitMs = 30000;
const QString serial = "RV2403-7";
const QString readingTopic = Mqtt::readingTopic("ruvi", serial);
const QString statusTopic = Mqtt::statusTopic("ruvi", serial);
const QString infoTopic = Mqtt::infoTopic("ruvi", serial);

Mqtt::Reading reading(int n)
{
    return NumberedReading::make(serial, n);
}

// The reading numbers in the order they first came; QoS 1 may bring one twice.
QVector<int> firstArrivals(const Subscriber &subscriber)
{
    QVector<int> numbers;
    for (const Subscriber::Message &m : subscriber.messages(readingTopic)) {
        const int n = NumberedReading::numberOf(m.payload);
        if (!numbers.contains(n))
            numbers.append(n);
    }
    return numbers;
}

QVector<int> range(int first, int last)
{
    QVector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

// The readings held in the queue of the publisher whose files are in dir.
int queuedFiles(const QTemporaryDir &dir)
{
    return QDir(Mqtt::deviceQueueDirectory(dir.filePath("queue"), serial)).entryList({"*.msg"}, QDir::Files).size();
}

Mqtt::PublisherOptions optionsFor(const Broker &broker, const QTemporaryDir &dir)
{
    Mqtt::PublisherOptions options;
    options.host = "127.0.0.1";
    options.port = broker.port();
    options.queueDirectory = dir.filePath("queue");
    // Short pauses between tries, so that the tests wait for the publisher, not its back-off.
    options.reconnectMinMs = 100;
    options.reconnectMaxMs = 500;
    return options;
}

// The publisher as a program of its own, so that it can be killed.
class Helper
{
public:
    explicit Helper(const QStringList &arguments, const QProcessEnvironment &environment = {})
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!environment.isEmpty())
            process.setProcessEnvironment(environment);
        process.start(RUVI_MQTT_HELPER_PATH, arguments);
    }
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    bool waitForLine(const QString &start, int timeoutMs = waitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            for (const QString &line : output().split('\n'))
                if (line.startsWith(start))
                    return true;
            if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
                break;
        }
        qWarning("no line \"%s\" from the helper, which said:\n%s", qPrintable(start), qPrintable(output()));
        return false;
    }
    QString output()
    {
        text += QString::fromLocal8Bit(process.readAll());
        return text;
    }
    void kill()
    {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
    }
    void pause() { ::kill(pid_t(process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(process.processId()), SIGCONT); }
    // Has it publish reading n.
    void publish(int n) { process.write(QByteArray::number(n) + '\n'); }
    // SIGTERM; the exit status, or -1 when it did not end normally.
    int terminate()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    QProcess process;

private:
    QString text;
};

QStringList helperArguments(const Broker &broker, const QTemporaryDir &dir, const QStringList &more)
{
    return QStringList{"--port", QString::number(broker.port()), "--queue", dir.filePath("queue"), "--serial", serial} +
           more;
}

} // namespace

class TestPublisher : public QObject
{
    Q_OBJECT

private slots:
    void readingsInfoAndStatus();
    void offlineWhenKilled();
    void brokerOutageMidStream();
    void queuedReadingsOutliveThePublisher();
    void inFlightWhenTheBrokerCrashes_data();
    void inFlightWhenTheBrokerCrashes();
    void fullQueueKeepsTheNewest();
    void passwordIsNeverShown_data();
    void passwordIsNeverShown();
    void tls();

private:
    // The broker up with the subscriber's session in it, then, when down is set, down again: a
    // subscriber that reconnects after a restart still gets what was sent while it was away.
    bool startWithSubscriber(Broker &broker, Subscriber &subscriber, bool down);
};

bool TestPublisher::startWithSubscriber(Broker &broker, Subscriber &subscriber, bool down)
{
    if (!::startWithSubscriber(broker, subscriber, waitMs))
        return false;
    if (down)
        broker.stop();
    return subscriber.subscribed();
}

void TestPublisher::readingsInfoAndStatus()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, false));
    QTemporaryDir dir;
    Mqtt::Publisher publisher(optionsFor(broker, dir));
    QSignalSpy connection(&publisher, &Mqtt::Publisher::connectionChanged);
    QString error;
    QVERIFY2(publisher.start(&error), qPrintable(error));
    publisher.publishInfo(NumberedReading::info(serial));
    // From another thread, as the poller does.
    std::thread poller([&] {
        for (int n = 0; n < 10; ++n)
            publisher.publishReading(reading(n));
    });
    poller.join();

    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 9), waitMs);
    const QList<Subscriber::Message> readings = subscriber.messages(readingTopic);
    const QJsonObject first = QJsonDocument::fromJson(readings.first().payload).object();
    QCOMPARE(first.value("id").toInt(), 7);
    QVERIFY(QDateTime::fromString(first.value("time").toString(), Qt::ISODateWithMs).isValid());
    QCOMPARE(first.value("quantities").toArray().at(0).toObject().value("unit").toString(), QString::fromUtf8("℃"));
    QVERIFY(first.value("out2").isNull());
    QCOMPARE(subscriber.last(statusTopic), QByteArray("online"));
    QCOMPARE(QJsonDocument::fromJson(subscriber.last(infoTopic)).object().value("model").toString(), QString("HTX-40"));
    QCOMPARE(connection.size(), 1);
    QCOMPARE(connection.first().at(1).toBool(), true);
    // Acknowledged readings leave the disk.
    QTRY_COMPARE_WITH_TIMEOUT(queuedFiles(dir), 0, waitMs);

    // A subscriber that comes later learns the state from the retained messages.
    Subscriber late;
    QVERIFY2(late.start(broker.port(), "ruvi/#", &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!late.messages(infoTopic).isEmpty() && !late.messages(statusTopic).isEmpty(), waitMs);
    QVERIFY(late.messages(infoTopic).first().retained);
    QCOMPARE(late.messages(statusTopic).first().payload, QByteArray("online"));
    QVERIFY(late.messages(statusTopic).first().retained);
    QVERIFY(late.messages(readingTopic).isEmpty());

    publisher.stop();
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last(statusTopic), QByteArray("offline"), waitMs);
}

void TestPublisher::offlineWhenKilled()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, false));
    QTemporaryDir dir;
    Helper helper(helperArguments(broker, dir, {}));
    QVERIFY(helper.waitForLine("connected"));
    helper.publish(0);
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last(statusTopic), QByteArray("online"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!subscriber.messages(readingTopic).isEmpty(), waitMs);
    helper.kill();
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last(statusTopic), QByteArray("offline"), waitMs);

    Subscriber late;
    QString error;
    QVERIFY2(late.start(broker.port(), "ruvi/#", &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(late.last(statusTopic), QByteArray("offline"), waitMs);
}

void TestPublisher::brokerOutageMidStream()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, false));
    QTemporaryDir dir;
    Mqtt::Publisher publisher(optionsFor(broker, dir));
    QList<bool> states;
    connect(&publisher, &Mqtt::Publisher::connectionChanged, this,
            [&](const QString &, bool connected, const QString &) { states.append(connected); });
    int held = 0;
    connect(&publisher, &Mqtt::Publisher::queueChanged, this, [&](const QString &, int h, qint64) { held = h; });
    QString error;
    QVERIFY2(publisher.start(&error), qPrintable(error));

    int next = 0;
    QTimer poller;
    connect(&poller, &QTimer::timeout, this, [&] { publisher.publishReading(reading(next++)); });
    poller.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(firstArrivals(subscriber).size() >= 10, waitMs);

    broker.stop();
    const int atOutage = next;
    // The outage itself: readings go on being taken while the broker is away.
    QTest::qWait(3000);
    QVERIFY(next - atOutage >= 20);
    QVERIFY2(held >= 20, qPrintable(QString("held %1").arg(held)));
    QVERIFY(queuedFiles(dir) >= 20);
    QVERIFY2(broker.start(&error), qPrintable(error));
    const int atReturn = next;
    QTRY_VERIFY_WITH_TIMEOUT(next >= atReturn + 10, waitMs);
    poller.stop();

    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, next - 1), waitMs);
    QCOMPARE(states.first(), true);
    QVERIFY(states.contains(false));
    QCOMPARE(states.last(), true);
    QTRY_COMPARE_WITH_TIMEOUT(queuedFiles(dir), 0, waitMs);
}

void TestPublisher::queuedReadingsOutliveThePublisher()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, true));
    QTemporaryDir dir;
    {
        Helper helper(helperArguments(broker, dir, {"--count", "5", "--interval-ms", "10"}));
        QVERIFY(helper.waitForLine("queue: 5 0"));
        // Said in words, and said once however often the publisher tries again. In the system's
        // language: the words are not this program's.
        QVERIFY(helper.waitForLine("disconnected: " + QString::fromLocal8Bit(std::strerror(ECONNREFUSED))));
        QCOMPARE(helper.output().count("disconnected"), 1);
        helper.kill();
    }
    QCOMPARE(queuedFiles(dir), 5);

    QString error;
    QVERIFY2(broker.start(&error), qPrintable(error));
    Helper again(helperArguments(broker, dir, {"--count", "2", "--first", "5", "--quit-when-sent"}));
    QVERIFY(again.process.waitForFinished(waitMs));
    QCOMPARE(again.process.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 6), waitMs);
    QCOMPARE(queuedFiles(dir), 0);
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last(statusTopic), QByteArray("offline"), waitMs);
}

void TestPublisher::inFlightWhenTheBrokerCrashes_data()
{
    QTest::addColumn<bool>("publisherKilled");
    QTest::newRow("the publisher goes on") << false;
    QTest::newRow("the publisher is killed too") << true;
}

void TestPublisher::inFlightWhenTheBrokerCrashes()
{
    QFETCH(bool, publisherKilled);
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, false));
    QTemporaryDir dir;
    auto helper = std::make_unique<Helper>(helperArguments(broker, dir, {}));
    QVERIFY(helper->waitForLine("connected"));
    helper->publish(0);
    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 0), waitMs);

    // Sent, never acknowledged, and gone with the broker: they must be sent again.
    broker.pause();
    for (int n = 1; n <= 3; ++n)
        helper->publish(n);
    QVERIFY(helper->waitForLine("queue: 3 0"));
    if (publisherKilled)
        helper->kill();
    else
        helper->pause(); // until the subscriber is back, which would miss what came before
    broker.kill();
    QCOMPARE(queuedFiles(dir), 3);
    const int subscriptions = subscriber.subscriptionCount();
    QString error;
    QVERIFY2(broker.start(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.subscriptionCount() > subscriptions, waitMs);
    if (publisherKilled)
        helper = std::make_unique<Helper>(helperArguments(broker, dir, {}));
    else
        helper->resume();

    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 3), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(queuedFiles(dir), 0, waitMs);
}

void TestPublisher::fullQueueKeepsTheNewest()
{
    Broker broker;
    Subscriber subscriber;
    QVERIFY(startWithSubscriber(broker, subscriber, true));
    QTemporaryDir dir;
    Mqtt::PublisherOptions options = optionsFor(broker, dir);
    options.queueLimit = 5;
    Mqtt::Publisher publisher(options);
    QStringList problems;
    connect(&publisher, &Mqtt::Publisher::problem, this,
            [&](const QString &, const QString &message) { problems.append(message); });
    qint64 dropped = 0;
    connect(&publisher, &Mqtt::Publisher::queueChanged, this, [&](const QString &, int, qint64 d) { dropped = d; });
    bool connected = false;
    connect(&publisher, &Mqtt::Publisher::connectionChanged, this,
            [&](const QString &, bool now, const QString &) { connected = now; });
    QString error;
    QVERIFY2(publisher.start(&error), qPrintable(error));
    for (int n = 0; n < 8; ++n)
        publisher.publishReading(reading(n));
    QTRY_COMPARE_WITH_TIMEOUT(dropped, qint64(3), waitMs);
    // Said once when it fills, not for every reading dropped.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains("full"), qPrintable(problems.first()));

    QVERIFY2(broker.start(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(3, 7), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 2, waitMs);
    QVERIFY2(problems.last().contains("room again") && problems.last().contains("3 readings were dropped"),
             qPrintable(problems.last()));

    // A second outage: every drop counted, each filling said once, the whole count at the end.
    QTRY_VERIFY_WITH_TIMEOUT(connected, waitMs);
    broker.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!connected, waitMs);
    for (int n = 8; n < 20; ++n)
        publisher.publishReading(reading(n));
    QTRY_COMPARE_WITH_TIMEOUT(dropped, qint64(3 + 7), waitMs);
    QCOMPARE(problems.size(), 3);
    QVERIFY2(broker.start(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 4, waitMs);
    QVERIFY2(problems.last().contains("7 readings were dropped while it was full, 10 in all"),
             qPrintable(problems.last()));
    publisher.stop();
    QCOMPARE(problems.size(), 5);
    QVERIFY2(problems.last().contains("10 readings were dropped"), qPrintable(problems.last()));
}

void TestPublisher::passwordIsNeverShown_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("file") << "file" << true;
    QTest::newRow("environment") << "environment" << true;
    QTest::newRow("wrong password in file") << "wrong" << false;
    QTest::newRow("none") << "none" << false;
}

void TestPublisher::passwordIsNeverShown()
{
    QFETCH(QString, source);
    QFETCH(bool, accepted);
    const QString user = "logger";
    const QString password = "Zq8-unique-secret-4711";
    const QString wrongPassword = "Wr0ng-other-secret-0815";
    Broker broker;
    QString error;
    QVERIFY2(broker.requirePassword(user, password, &error), qPrintable(error));
    QVERIFY2(broker.start(&error), qPrintable(error));
    Subscriber subscriber;
    QVERIFY2(subscriber.start(broker.port(), "ruvi/#", &error, user, password.toUtf8()), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.subscribed(), waitMs);

    QTemporaryDir dir;
    const QString passwordFile = dir.filePath("password");
    QFile file(passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((source == "wrong" ? wrongPassword : password).toUtf8() + "\n");
    file.close();
    QStringList arguments = helperArguments(broker, dir, {"--count", "3", "--quit-when-sent", "--user", user});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("RUVI_MQTT_PASSWORD");
    if (source == "file" || source == "wrong")
        arguments << "--password-file" << passwordFile;
    else if (source == "environment")
        environment.insert("RUVI_MQTT_PASSWORD", password);
    Helper helper(arguments, environment);
    if (accepted) {
        QVERIFY(helper.process.waitForFinished(waitMs));
        QCOMPARE(helper.process.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 2), waitMs);
    } else {
        QVERIFY(helper.waitForLine("disconnected: the broker refused the connection"));
        QVERIFY2(helper.output().contains("not authorised"), qPrintable(helper.output()));
        QCOMPARE(helper.terminate(), 0);
        QVERIFY(subscriber.messages(readingTopic).isEmpty());
    }
    const QString output = helper.output();
    QVERIFY2(!output.contains(password) && !output.contains(wrongPassword), qPrintable(output));
}

void TestPublisher::tls()
{
    Broker broker;
    QString error;
    QVERIFY2(broker.useTls(&error), qPrintable(error));
    QVERIFY2(broker.start(&error), qPrintable(error));
    Subscriber subscriber;
    QVERIFY2(subscriber.start(broker.port(), "ruvi/#", &error, {}, {}, broker.caFile()), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.subscribed(), waitMs);
    QTemporaryDir dir;

    {
        // Plain MQTT to the TLS port: refused, the readings kept.
        Mqtt::PublisherOptions options = optionsFor(broker, dir);
        Mqtt::Publisher plain(options);
        QSignalSpy connection(&plain, &Mqtt::Publisher::connectionChanged);
        QVERIFY2(plain.start(&error), qPrintable(error));
        plain.publishReading(reading(0));
        QTRY_VERIFY_WITH_TIMEOUT(!connection.isEmpty(), waitMs);
        QCOMPARE(connection.first().at(1).toBool(), false);
        QVERIFY(!connection.first().at(2).toString().isEmpty());
    }
    QCOMPARE(queuedFiles(dir), 1);

    Mqtt::PublisherOptions options = optionsFor(broker, dir);
    options.caFile = dir.filePath("no-such-ca.crt");
    Mqtt::Publisher missing(options);
    QVERIFY(!missing.start(&error));
    QVERIFY2(error.contains(options.caFile), qPrintable(error));

    // A file that is there but holds no certificate was taken, and every connection then failed.
    options.caFile = dir.filePath("not-a-ca.crt");
    QFile notCa(options.caFile);
    QVERIFY(notCa.open(QIODevice::WriteOnly) && notCa.write("ruvi test\n") > 0);
    notCa.close();
    Mqtt::Publisher empty(options);
    QVERIFY(!empty.start(&error));
    QCOMPARE(error, QString("CA file %1 holds no certificate (PEM)").arg(options.caFile));

    {
        // Another CA than the broker's: the reason says what TLS refused.
        Broker other;
        QVERIFY2(other.useTls(&error), qPrintable(error));
        options.caFile = other.caFile();
        Mqtt::Publisher wrongCa(options);
        QSignalSpy connection(&wrongCa, &Mqtt::Publisher::connectionChanged);
        QVERIFY2(wrongCa.start(&error), qPrintable(error));
        wrongCa.publishReading(reading(1));
        QTRY_VERIFY_WITH_TIMEOUT(!connection.isEmpty(), waitMs);
        const QString reason = connection.first().at(2).toString();
        QCOMPARE(reason, QString("TLS error: certificate verify failed"));
    }

    options.caFile = broker.caFile();
    Mqtt::Publisher secure(options);
    QVERIFY2(secure.start(&error), qPrintable(error));
    secure.publishReading(reading(1));
    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(subscriber), range(0, 1), waitMs);
}

QTEST_GUILESS_MAIN(TestPublisher)
#include "tst_publisher.moc"
