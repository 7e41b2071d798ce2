#include "servicenotify.h"

#include <systemd/sd-daemon.h>

ServiceNotify::ServiceNotify(QObject *parent) : QObject(parent)
{
    connect(&watchdog, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
}

void ServiceNotify::ready()
{
    sd_notify(0, "READY=1");
    uint64_t intervalUs = 0;
    if (sd_watchdog_enabled(0, &intervalUs) > 0)
        watchdog.start(int(std::max<uint64_t>(intervalUs / 2000, 1)));
}

void ServiceNotify::stopping()
{
    watchdog.stop();
    sd_notify(0, "STOPPING=1");
}
