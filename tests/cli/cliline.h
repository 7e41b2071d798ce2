#pragma once

#include "clirig.h"
#include "deviceconfig.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Simulated transmitters on one line for ruvi-cli run as a program, with the frame log and the
// devices' writable settings as the core reads them, to see what a command changed.
class CliLine : public CliRig::Line
{
public:
    using Run = CliRig::Run;

    explicit CliLine(const QVector<DeviceConfig> &devices);

    // ruvi-cli with the arguments; "PORT" among them stands for the line's port.
    Run run(const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // The requests on the line so far, and the writes among them (functions 6 and 16).
    int requests() const;
    QList<QByteArray> writesTo(int id) const;
    // Each writable setting the device at id (at baud and frame) offers, as text; empty when it
    // did not answer.
    QMap<QString, QString> settingsOf(int id, int baudIndex = 0, int frame = 0) const;
};

// A device of the simulator's: ID, product type, alarm relay.
DeviceConfig simulated(int id, int type = 3, bool relay = true);
// A device of type 3 whose every n-th reply to a request at reg goes wrong so.
DeviceConfig faulty(int id, Fault fault, int reg, int every = 1);
