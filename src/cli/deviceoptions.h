#pragma once

#include "line/connectinfo.h"
#include "lineflags.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

// The options that name the one transmitter a command talks to: --port PATH --id N, and
// --baud RATE and --frame F (9600 and N81 unless given), with the line's (LineFlags).
struct DeviceOptions
{
    QCommandLineOption port{"port", {}, "path"};
    QCommandLineOption id{"id", {}, "n"};
    QCommandLineOption baud{"baud", {}, "rate", "9600"};
    QCommandLineOption frame{"frame", {}, "f", "N81"};
    LineFlags line;

    void addTo(QCommandLineParser &parser) const;
    // The device the options name; nothing, with the usage error printed, when they do not.
    std::optional<ConnectInfo> take(const QCommandLineParser &parser, const QString &command) const;
    // The options of the line to it; nothing, with the usage error printed, when they are bad.
    std::optional<LineOptions> lineOptions(const QCommandLineParser &parser, const QString &command) const
    {
        return line.take(parser, command);
    }
    // Their lines for a command's help.
    static QString help();
};

// The access code in force (RUVI_ACCESS_CODE, else the factory's); nothing, with the usage
// error printed, when the variable is malformed.
std::optional<quint16> accessCode(const QString &command);

// "device 5 on /dev/ttyUSB0 (19200 E81)"
QString deviceName(const ConnectInfo &device);
// "19200 E81"
QString lineName(const ConnectInfo &device);
