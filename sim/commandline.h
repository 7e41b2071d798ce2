#pragma once

#include "simulator.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command line of ruvi-sim.
struct CommandLine
{
    bool help = false;
    bool version = false;
    QVector<DeviceConfig> devices; // at least one
    SimulatorOptions options;
    QString linkPath; // empty: no link
};

// arguments without the program name. On a bad option or value returns nothing and puts a
// message naming it into error (never the access code's value).
std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error);

QString helpText();
