// ruvi-cli log --config FILE: the same log as its command line, files and topics alike, with the
// command line's options taking the place of the file's; files it cannot use refused with the
// file's name and line.
#include "broker.h"
#include "clirig.h"
#include "subscriber.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <set>

using namespace CliRig;

namespace {

constexpr int waitMs = 60000;

// The record files in folder without their time, each with its header.
QStringList recordsOf(const QString &folder)
{
    static const QRegularExpression time(R"(-\d{8}-\d{6}\.csv$)");
    QStringList records;
    for (const QString &name : QDir(folder).entryList({"*.csv"}, QDir::Files, QDir::Name))
        records << QString(name).remove(time) + ": " + fileLines(QDir(folder).filePath(name)).mid(0, 3).join(" | ");
    return records;
}

std::set<QString> topicsOf(const Subscriber &subscriber)
{
    std::set<QString> topics;
    for (const Subscriber::Message &m : subscriber.messages())
        topics.insert(m.topic);
    return topics;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestCliLogConfig : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCommandLine();
    void lineOptionsFromTheFile();
    void refusedFile_data();
    void refusedFile();
};

void TestCliLogConfig::sameAsCommandLine()
{
    Line line({device("id=1,serial=C-1"), device("id=5,baud=19200,frame=E81,type=9,serial=C-5")});
    QVERIFY(line.start());
    Broker broker;
    Subscriber subscriber;
    QString error;
    QVERIFY2(broker.start(&error) && subscriber.start(broker.port(), "site/#", &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.subscribed(), waitMs);
    QTemporaryDir dir;
    const QString address = QString("127.0.0.1:%1").arg(broker.port());

    // One device on the command line, then (as the file holds it) with its other options.
    const auto runUntilReadings = [&](const QStringList &arguments) {
        Running log;
        if (!log.start(arguments))
            return false;
        const int before = subscriber.messages().size();
        const bool came = QTest::qWaitFor([&] { return subscriber.messages().size() >= before + 8; }, waitMs);
        return log.stop(SIGTERM) && log.status() == 0 && came;
    };
    QVERIFY(runUntilReadings({"log", "--port", line.port(), "--device", "id=1", "--device", "id=5,baud=19200,frame=E81",
                              "--interval", "0.2", "--csv", dir.filePath("line"), "--mqtt", address, "--topic", "site",
                              "--queue", dir.filePath("queue1")}));
    const std::set<QString> lineTopics = topicsOf(subscriber);

    Subscriber second;
    QVERIFY2(second.start(broker.port(), "site/#", &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(second.subscribed(), waitMs);
    QVERIFY(writeFile(dir.filePath("log.json"),
                      QString(R"({
  "port": "%1",
  "device": ["id=1", {"id": 5, "baud": 19200, "frame": "E81"}],
  "interval": 0.2,
  "csv": "%2",
  "mqtt": "%3",
  "topic": "site",
  "queue": "%4"
})")
                          .arg(line.port(), dir.filePath("unused"), address, dir.filePath("queue2"))
                          .toUtf8()));
    // The command line's folder in place of the file's.
    QVERIFY(runUntilReadings({"log", "--config", dir.filePath("log.json"), "--csv", dir.filePath("file")}));

    QVERIFY(!QFileInfo::exists(dir.filePath("unused")));
    QCOMPARE(recordsOf(dir.filePath("file")), recordsOf(dir.filePath("line")));
    QCOMPARE(recordsOf(dir.filePath("line")).size(), 2);
    std::set<QString> fileTopics;
    for (const Subscriber::Message &m : second.messages())
        fileTopics.insert(m.topic);
    QCOMPARE(fileTopics, lineTopics);
    QVERIFY(lineTopics.count("site/C-5/reading") == 1);
}

void TestCliLogConfig::lineOptionsFromTheFile()
{
    // A transmitter that answers after 200 ms is read only with the file's longer reply timeout.
    Line line({device("id=1,turnaround=200,serial=T-1")});
    QVERIFY(line.start());
    QTemporaryDir dir;
    QVERIFY(
        writeFile(dir.filePath("log.json"), QString(R"({"port": "%1", "device": "id=1", "interval": 0.2, "csv": "%2",
 "retries": 1, "timeout": 300})")
                                                .arg(line.port(), dir.filePath("csv"))
                                                .toUtf8()));
    Running log;
    QVERIFY(log.start({"log", "--config", dir.filePath("log.json")}));
    // Its header, then readings.
    const auto rows = [&] {
        const QStringList files = QDir(dir.filePath("csv")).entryList({"*.csv"}, QDir::Files);
        return files.isEmpty() ? 0 : int(fileLines(QDir(dir.filePath("csv")).filePath(files.first())).size()) - 3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(rows() >= 3, waitMs);
    QVERIFY(log.stop(SIGTERM));
    QVERIFY2(!log.err().contains("trying again"), qPrintable(log.err()));
}

void TestCliLogConfig::refusedFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{\n  \"port\": \"/dev/x\",\n  \"csv\" \"d\"\n}") << ":3: not JSON";
    QTest::newRow("not an object") << QByteArray("[\"port\"]") << ":1: not a JSON object";
    QTest::newRow("unknown key") << QByteArray("{\n  \"port\": \"/dev/x\",\n\n  \"colour\": 1\n}")
                                 << ":4: unknown key \"colour\"";
    QTest::newRow("a password in the clear") << QByteArray("{\n  \"mqtt\": \"h\",\n  \"mqtt-password\": \"secret\"\n}")
                                             << ":3: \"mqtt-password\": a password goes in a file";
    QTest::newRow("wrong kind") << QByteArray("{\"port\": \"/dev/x\",\n \"csv\": {\"a\": 1}}")
                                << ":2: \"csv\" takes a text";
    QTest::newRow("bad interval")
        << QByteArray("{\"port\": \"/dev/x\", \"device\": \"id=1\", \"csv\": \"d\",\n\"interval\": -1}")
        << ":2: --interval";
    QTest::newRow("bad retries") << QByteArray(
                                        "{\"port\": \"/dev/x\", \"device\": \"id=1\", \"csv\": \"d\",\n\"retries\": 9}")
                                 << ":2: --retries takes 0 to 5";
    QTest::newRow("bad timeout")
        << QByteArray("{\"port\": \"/dev/x\", \"device\": \"id=1\", \"csv\": \"d\",\n\n\"timeout\": 1}")
        << ":3: --timeout takes 5 to 2000 ms";
    QTest::newRow("bad device") << QByteArray("{\"port\": \"/dev/x\",\n\n \"device\": [{\"id\": 300}], \"csv\": \"d\"}")
                                << ":3: --device";
    // Read silently, the first device would be left out of the log.
    QTest::newRow("a key twice") << QByteArray("{\"port\": \"/dev/x\", \"csv\": \"d\",\n \"device\": \"id=1\",\n\n "
                                               "\"device\": \"id=2\"}")
                                 << ":4: \"device\" appears twice at the top";
}

void TestCliLogConfig::refusedFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    QVERIFY(writeFile(path, text));
    const Run run = CliRig::run({"log", "--config", path});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(path + message), qPrintable(run.err));
    QVERIFY(!run.err.contains("secret"));
}

QTEST_GUILESS_MAIN(TestCliLogConfig)
#include "tst_clilogconfig.moc"
