#pragma once

#include <QObject>
#include <QTimer>

// Tells systemd how the log is doing when it runs as a service of Type=notify: ready once it
// polls, alive every half of the watchdog's time from the event loop (a loop that hangs stops
// the pings, and systemd restarts the service), stopping at the end. Does nothing elsewhere.
class ServiceNotify : public QObject
{
    Q_OBJECT

public:
    explicit ServiceNotify(QObject *parent = nullptr);
    void ready();
    void stopping();

private:
    QTimer watchdog;
};
