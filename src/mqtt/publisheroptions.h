#pragma once

#include "payload.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Mqtt {

struct PublisherOptions
{
    QString host = "localhost";
    int port = 1883;
    QString prefix = defaultPrefix;
    QString username;    // empty: none
    QByteArray password; // see credentials.h; never echoed or logged
    QString caFile;      // not empty: TLS, the broker checked against this CA certificate
    // Not empty: Home Assistant's discovery configurations under this prefix (discovery.h) for
    // the keys each device carries, and empty ones for the other keys here.
    QString discoveryPrefix;
    QStringList discoveryKeys;
    // Readings wait here while the broker is away: one directory below it for each device,
    // named after its serial number. Required.
    QString queueDirectory;
    int queueLimit = 10000; // readings held for each device
    int keepAliveS = 15;
    int reconnectMinMs = 500;
    int reconnectMaxMs = 10000;
    int maxInFlight = 20;  // readings sent and not yet acknowledged, for each device
    int stopWaitMs = 2000; // how long stopping waits for the broker to take "offline"
};

} // namespace Mqtt
