#pragma once

#include "line/connectinfo.h"

#include <QString>
#include <QVector>
#include <optional>

// A line of transmitters as a text file, which the window's line overview saves and opens and
// `ruvi-cli log --line FILE` polls: the port, then one transmitter a line in the words of
// --device, blank lines and lines starting with # left out:
//
//     # RUVI line
//     port=/dev/ttyUSB0
//     id=1,baud=9600,frame=N81
//     id=5,baud=19200,frame=E81
namespace LineFile {

struct Line
{
    QString portName; // empty when the file names none
    QVector<ConnectInfo> devices;
};

// "id=5,baud=19200,frame=E81"
QString deviceText(const ConnectInfo &device);
QString text(const Line &line);
// Nothing, with "line 3: ..." in error, for a line it cannot use.
std::optional<Line> parse(const QString &text, QString *error);
// Nothing, with the file's name and why in error, for a file that cannot be read or parsed.
std::optional<Line> read(const QString &path, QString *error);
// Written in full or not at all: a file that was there stays as it was on a failure.
bool write(const QString &path, const Line &line, QString *error);

} // namespace LineFile
