#include "broker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int timeoutMs = 10000;

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + " failed: " + process.errorString() + " " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

} // namespace

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

Broker::Broker() : portNumber(freePort())
{
    process.setProcessChannelMode(QProcess::MergedChannels);
}

Broker::~Broker()
{
    stop();
}

QString Broker::configFile() const
{
    return dir.filePath("mosquitto.conf");
}

QString Broker::caFile() const
{
    return dir.filePath("ca.crt");
}

bool Broker::requirePassword(const QString &user, const QString &password, QString *error)
{
    passwords = run(RUVI_MOSQUITTO_PASSWD_PATH, {"-b", "-c", dir.filePath("passwords"), user, password}, error);
    return passwords;
}

bool Broker::useTls(QString *error)
{
    const QString ext = dir.filePath("server.ext");
    QFile file(ext);
    if (!file.open(QIODevice::WriteOnly) || file.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") < 0) {
        *error = "cannot write " + ext;
        return false;
    }
    file.close();
    const QString openssl = RUVI_OPENSSL_PATH;
    tls = run(openssl,
              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=ruvi test CA", "-keyout",
               dir.filePath("ca.key"), "-out", caFile()},
              error) &&
          run(openssl,
              {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", dir.filePath("server.key"),
               "-out", dir.filePath("server.csr")},
              error) &&
          run(openssl,
              {"x509", "-req", "-in", dir.filePath("server.csr"), "-CA", caFile(), "-CAkey", dir.filePath("ca.key"),
               "-CAcreateserial", "-days", "2", "-extfile", ext, "-out", dir.filePath("server.crt")},
              error);
    return tls;
}

bool Broker::start(QString *error)
{
    QDir(dir.path()).mkpath("persistence");
    const passwd *me = ::getpwuid(::geteuid());
    QByteArray config = "listener " + QByteArray::number(portNumber) + " 127.0.0.1\n";
    if (tls)
        config += "cafile " + QFile::encodeName(caFile()) + "\ncertfile " +
                  QFile::encodeName(dir.filePath("server.crt")) + "\nkeyfile " +
                  QFile::encodeName(dir.filePath("server.key")) + "\n";
    if (passwords)
        config += "allow_anonymous false\npassword_file " + QFile::encodeName(dir.filePath("passwords")) + "\n";
    else
        config += "allow_anonymous true\n";
    config += "persistence true\npersistence_location " + QFile::encodeName(dir.filePath("persistence")) +
              "/\nlog_dest file " + QFile::encodeName(dir.filePath("mosquitto.log")) + "\n";
    // Run as whoever runs the test, root included, so that it can read its own files.
    if (me)
        config += "user " + QByteArray(me->pw_name) + "\n";
    QFile file(configFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config) != config.size()) {
        *error = "cannot write " + configFile();
        return false;
    }
    file.close();

    process.start(RUVI_MOSQUITTO_PATH, {"-c", configFile()});
    if (!process.waitForStarted(timeoutMs)) {
        *error = "mosquitto did not start: " + process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!accepts(portNumber)) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > timeoutMs) {
            *error = "mosquitto does not listen on port " + QString::number(portNumber) + ": " + output();
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

void Broker::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(timeoutMs)) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(timeoutMs);
    }
    output();
}

void Broker::pause()
{
    ::kill(pid_t(process.processId()), SIGSTOP);
}

void Broker::kill()
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(timeoutMs);
}

QString Broker::output()
{
    written += QString::fromLocal8Bit(process.readAll());
    QFile log(dir.filePath("mosquitto.log"));
    log.open(QIODevice::ReadOnly);
    return written + QString::fromLocal8Bit(log.readAll());
}
