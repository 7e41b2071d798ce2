#include "ser2net.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

namespace {

constexpr int startTimeoutMs = 10000;

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Read from the kernel's table of sockets rather than tried with a connection: ser2net takes a
// probe for a client, and one that connects while it still closes the probe's session is dropped.
bool listens(int port)
{
    QFile table("/proc/net/tcp");
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = QByteArray(":") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> rows = table.readAll().split('\n');
    for (const QByteArray &row : rows) {
        const QList<QByteArray> fields = row.simplified().split(' ');
        // sl, local address, remote address, state: 0A is LISTEN.
        if (fields.size() > 3 && fields.at(1).endsWith(local) && fields.at(3) == "0A")
            return true;
    }
    return false;
}

} // namespace

Ser2net::~Ser2net()
{
    stop();
}

bool Ser2net::start(const QString &device, QString *error)
{
    // Started again, it keeps its ports, as a server that comes back does.
    if (raw == 0) {
        raw = freePort();
        telnet = freePort();
        plainTelnet = freePort();
    }
    const QString config = dir.filePath("ser2net.yaml");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = "cannot write " + config;
        return false;
    }
    const QString connector = QString("serialdev,%1,9600n81,local").arg(device);
    file.write(QString("connection: &raw\n"
                       "  accepter: tcp,127.0.0.1,%1\n"
                       "  connector: %3\n"
                       "  options:\n"
                       "    kickolduser: true\n"
                       "    chardelay: false\n"
                       "connection: &telnet\n"
                       "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                       "  connector: %3\n"
                       "  options:\n"
                       "    kickolduser: true\n"
                       "    chardelay: false\n"
                       "connection: &plaintelnet\n"
                       "  accepter: telnet,tcp,127.0.0.1,%4\n"
                       "  connector: %3\n"
                       "  options:\n"
                       "    kickolduser: true\n"
                       "    chardelay: false\n")
                   .arg(raw)
                   .arg(telnet)
                   .arg(connector)
                   .arg(plainTelnet)
                   .toUtf8());
    file.close();
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("ser2net", {"-n", "-u", "-c", config, "-P", dir.filePath("ser2net.pid")});
    if (!process.waitForStarted(startTimeoutMs)) {
        *error = "ser2net does not start: " + process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!(listens(raw) && listens(telnet) && listens(plainTelnet))) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > startTimeoutMs) {
            *error = "ser2net does not listen: " + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void Ser2net::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
