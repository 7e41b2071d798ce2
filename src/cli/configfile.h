#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// A command's options in a JSON file, for a long command line that a service would otherwise
// carry: one object whose keys are the options' names without the dashes and whose values are
// a text, a number, true (an option whose value may be left out), or an array of those for an
// option given several times. "device" also takes objects: {"id": 5, "baud": 19200, "frame":
// "E81"}.
//
//     {"port": "/dev/ttyUSB0", "device": ["id=1", {"id": 5, "baud": 19200}],
//      "interval": 1, "csv": "/var/lib/ruvi-log/csv", "mqtt": "broker.plant:1883"}
//
// An option on the command line replaces the file's (for "device", all of the file's).
class ConfigFile
{
public:
    // Reads path; nothing, with a message that names the file and the line, for a file that
    // cannot be read, is no JSON object, has a key that is no option in known or a value of the
    // wrong kind. Secrets are never in it: a password is refused in favour of a password file.
    static std::optional<ConfigFile> read(const QString &path, const QStringList &known, QString *error);

    // The file's options as arguments ("--name=value"), those on the command line left out,
    // then the command line's.
    QStringList merged(const QStringList &commandLine);
    // "FILE:LINE: " for a message about an option that came from the file; empty otherwise.
    QString whereFrom(const QString &message) const;

private:
    QString path;
    std::map<QString, QStringList> values; // by option name
    std::map<QString, int> lines;
    QStringList taken; // the options that merged() took from the file
};

// The value of "--name VALUE" or "--name=VALUE" in arguments, and the arguments without it;
// nothing when it is not there. An empty value when it has none.
std::optional<std::pair<QString, QStringList>> takeOption(const QStringList &arguments, const QString &name);
