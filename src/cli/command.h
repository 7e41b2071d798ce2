#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// A subcommand of ruvi-cli: its name, a line for the overview, its help text and what runs it
// with the arguments after its name. It returns the exit status.
struct Command
{
    QString name;
    QString summary;
    QString (*help)();
    int (*run)(const QStringList &arguments);
};

const QVector<Command> &commands();

// Parses a subcommand's arguments with its options (--help is added here). Nothing when the
// command is to go on; otherwise the exit status, the help or the usage error already printed.
// Arguments besides the options are a usage error unless the command takes them.
std::optional<int> parseArguments(QCommandLineParser &parser, const Command &command, const QStringList &arguments,
                                  bool takesArguments = false);
// Prints "ruvi-cli COMMAND: message" and the hint to --help; returns the usage error status.
int usageError(const QString &command, const QString &message);
