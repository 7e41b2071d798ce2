// ruvi-cli log --metrics scraped by a real Prometheus that the test starts on a free port with a
// configuration of its own: the temperature of each of three devices comes back from
// Prometheus's query API with the device's labels, equal to a value of the device's record
// file; promtool finds nothing to fault in what the endpoint serves; addresses it cannot use are
// refused.
#include "broker.h"
#include "clirig.h"
#include "http.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>
#include <csignal>

using namespace CliRig;

namespace {

constexpr int waitMs = 60000;

const QVector<DeviceConfig> &lineDevices()
{
    static const QVector<DeviceConfig> devices{device("id=1,serial=P-1"),
                                               device("id=5,baud=19200,frame=E81,type=9,serial=P-5"),
                                               device("id=12,baud=38400,type=1,mode=1,relay=0,serial=P-12")};
    return devices;
}

// Prometheus with its configuration and storage in a temporary directory, scraping one target
// every second; stopped by its process id.
class Prometheus
{
public:
    bool start(int targetPort, QString *error)
    {
        QFile config(dir.filePath("prometheus.yml"));
        if (!config.open(QIODevice::WriteOnly)) {
            *error = config.errorString();
            return false;
        }
        config.write(QString("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                             "scrape_configs:\n  - job_name: ruvi\n    static_configs:\n"
                             "      - targets: ['127.0.0.1:%1']\n")
                         .arg(targetPort)
                         .toUtf8());
        config.close();
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(RUVI_PROMETHEUS_PATH, {"--config.file=" + config.fileName(),
                                             "--storage.tsdb.path=" + dir.filePath("data"),
                                             QString("--web.listen-address=127.0.0.1:%1").arg(port),
                                             "--log.level=warn"});
        if (!process.waitForStarted()) {
            *error = "prometheus did not start: " + process.errorString();
            return false;
        }
        return true;
    }
    ~Prometheus()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished();
    }
    // The query's result vector; empty while it has none or Prometheus is not up yet.
    QJsonArray query(const QString &expression)
    {
        QUrlQuery parameters;
        parameters.addQueryItem("query", expression);
        QString error;
        const auto body =
            httpGet(QString("http://127.0.0.1:%1/api/v1/query?%2").arg(port).arg(parameters.query(QUrl::FullyEncoded)),
                    5000, &error);
        return body ? QJsonDocument::fromJson(*body).object().value("data").toObject().value("result").toArray()
                    : QJsonArray();
    }
    QString output() { return QString::fromUtf8(process.readAll()); }

private:
    QTemporaryDir dir;
    QProcess process;
    const int port = freePort();
};

// The values of the first column after the time in the device's record file.
QVector<double> temperatures(const QString &folder, const QString &serial)
{
    const QStringList files = QDir(folder).entryList({"ruvi-" + serial + "-*.csv"}, QDir::Files);
    QVector<double> values;
    if (files.size() != 1)
        return values;
    for (const QString &row : fileLines(QDir(folder).filePath(files.first())).mid(3))
        values << row.section(',', 1, 1).toDouble();
    return values;
}

} // namespace

class TestCliMetrics : public QObject
{
    Q_OBJECT

private slots:
    void scrapedByPrometheus();
    void refusedAddress_data();
    void refusedAddress();
};

void TestCliMetrics::scrapedByPrometheus()
{
    Line line(lineDevices());
    QVERIFY(line.start());
    QTemporaryDir dir;
    const int metricsPort = freePort();
    QStringList arguments{"log",  "--port",    line.port(), "--interval", "0.5", "--csv", dir.filePath("csv"),
                          "--metrics", QString("127.0.0.1:%1").arg(metricsPort)};
    for (const DeviceConfig &d : lineDevices())
        arguments << "--device" << QString("id=%1,baud=%2,frame=%3").arg(d.id).arg(d.baud).arg(frameNames.at(d.frame));
    Running log;
    QVERIFY(log.start(arguments));

    const QString url = QString("http://127.0.0.1:%1/metrics").arg(metricsPort);
    QByteArray metrics;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QString error;
            metrics = httpGet(url, 5000, &error).value_or(QByteArray());
            return metrics.count("ruvi_up{") == 3 && metrics.contains("ruvi_ppmv_ppm{");
        }(),
        waitMs);
    QProcess promtool;
    promtool.start(RUVI_PROMTOOL_PATH, {"check", "metrics"});
    QVERIFY(promtool.waitForStarted());
    promtool.write(metrics);
    promtool.closeWriteChannel();
    QVERIFY(promtool.waitForFinished());
    const QString verdict = QString::fromUtf8(promtool.readAll());
    QVERIFY2(promtool.exitCode() == 0 && verdict.trimmed().isEmpty(), qPrintable(verdict));
    // The line's requests by device and verdict.
    for (const DeviceConfig &d : lineDevices())
        QVERIFY2(metrics.contains(QString("ruvi_line_exchanges_total{id=\"%1\",port=\"%2\",verdict=\"valid\"}")
                                      .arg(d.id)
                                      .arg(line.port())
                                      .toUtf8()),
                 metrics.constData());

    Prometheus prometheus;
    QString error;
    QVERIFY2(prometheus.start(metricsPort, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(prometheus.query("ruvi_temperature_celsius").size(), 3, waitMs);
    const QJsonArray series = prometheus.query("ruvi_temperature_celsius");
    QStringList found;
    for (const QJsonValue &s : series) {
        const QJsonObject labels = s["metric"].toObject();
        const QString serial = labels.value("serial").toString();
        found << serial;
        const DeviceConfig &d =
            *std::find_if(lineDevices().begin(), lineDevices().end(), [&](const DeviceConfig &c) { return c.serial == serial; });
        QCOMPARE(labels.value("id").toString(), QString::number(d.id));
        QCOMPARE(labels.value("port").toString(), line.port());
        QVERIFY(!labels.value("model").toString().isEmpty());
        QCOMPARE(labels.value("job").toString(), QString("ruvi"));
        // [time, "value"]: the value as one of the device's readings in its file.
        const double value = s["value"].toArray().at(1).toString().toDouble();
        QVERIFY2(temperatures(dir.filePath("csv"), serial).contains(value),
                 qPrintable(QString("%1: %2 is in no row").arg(serial).arg(value)));
    }
    found.sort();
    QCOMPARE(found, (QStringList{"P-1", "P-12", "P-5"}));
    QTRY_COMPARE_WITH_TIMEOUT(prometheus.query("sum(ruvi_up)").at(0)["value"].toArray().at(1).toString(), QString("3"),
                              waitMs);
    QVERIFY(log.stop(SIGTERM));
    QCOMPARE(log.status(), 0);
}

void TestCliMetrics::refusedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("port out of range") << "70000"
                                       << "not 1 to 65535";
    QTest::newRow("no port") << "localhost"
                             << "names no port";
    QTest::newRow("not a port") << "127.0.0.1:http"
                                << "not 1 to 65535";
}

void TestCliMetrics::refusedAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    const Run run = CliRig::run({"log", "--port", "/dev/null", "--device", "id=1", "--metrics", address});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("--metrics") && run.err.contains(message), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliMetrics)
#include "tst_climetrics.moc"
