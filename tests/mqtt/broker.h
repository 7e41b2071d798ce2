#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A mosquitto broker of the test's own: its configuration, password file, certificates and
// persistence in a temporary directory, listening on a free port of 127.0.0.1. Persistence
// lets a subscriber's session (and the messages queued for it) outlive a restart, as on a
// broker in service. Stopped by its process id.
class Broker
{
public:
    Broker();
    ~Broker();
    Broker(const Broker &) = delete;
    Broker &operator=(const Broker &) = delete;

    // Before start(): clients must log in as this user (made with mosquitto_passwd).
    bool requirePassword(const QString &user, const QString &password, QString *error);
    // Before start(): TLS only, with a certificate for 127.0.0.1 and localhost signed by a CA
    // made for the test (caFile()).
    bool useTls(QString *error);

    // Starts it on its port (free when the broker was made, the same after a stop()) and waits
    // until it takes connections.
    bool start(QString *error);
    // SIGTERM, and waits for its end (it saves its sessions).
    void stop();
    // SIGSTOP: the connections stay, nothing is read or answered.
    void pause();
    // SIGKILL, as a crash: what it had not saved is gone.
    void kill();
    bool isRunning() const { return process.state() != QProcess::NotRunning; }

    int port() const { return portNumber; }
    QString caFile() const;
    QString directory() const { return dir.path(); }
    // What it has said so far: its log and anything it wrote before it had one.
    QString output();

private:
    QString configFile() const;

    QTemporaryDir dir;
    QProcess process;
    int portNumber = 0;
    bool passwords = false;
    bool tls = false;
    QString written;
};

// A port that nothing listens on at the moment.
int freePort();
