#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A serial port of the host as the technician needs to tell it from the others.
struct PortEntry
{
    QString name;        // as the program opens it: ttyUSB0
    QString description; // what the adapter says it is
    QString manufacturer;
    QString stableName; // its /dev/serial/by-id/... link, which survives a replug; empty: none
};

namespace PortList {

constexpr const char *byIdDirectory = "/dev/serial/by-id";

// The links in directory, keyed by the canonical path of the device each points to; the first
// by name where several point to one device. Dangling links do not count.
QHash<QString, QString> stableNames(const QString &directory = byIdDirectory);

// The host's ports in the order QSerialPortInfo lists them, with their stable names.
QList<PortEntry> available(const QString &byIdDir = byIdDirectory);

} // namespace PortList
