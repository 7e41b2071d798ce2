#include "command.h"

#include "configcommand.h"
#include "exitstatus.h"
#include "infocommand.h"
#include "logcommand.h"
#include "output.h"
#include "readcommand.h"
#include "scancommand.h"
#include "setcommand.h"

const QVector<Command> &commands()
{
    static const QVector<Command> all{scanCommand(), infoCommand(),   readCommand(),
                                      setCommand(),  configCommand(), logCommand()};
    return all;
}

std::optional<int> parseArguments(QCommandLineParser &parser, const Command &command, const QStringList &arguments,
                                  bool takesArguments)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    parser.addOption(help);
    if (!parser.parse(QStringList{"ruvi-cli " + command.name} + arguments))
        return usageError(command.name, parser.errorText());
    if (parser.isSet(help)) {
        Output::result(command.help());
        return ExitStatus::success;
    }
    if (!takesArguments && !parser.positionalArguments().isEmpty())
        return usageError(command.name,
                          QString("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    return std::nullopt;
}

int usageError(const QString &command, const QString &message)
{
    const QString name = command.isEmpty() ? "ruvi-cli" : "ruvi-cli " + command;
    Output::message(QString("%1: %2\nTry '%1 --help'.").arg(name, message));
    return ExitStatus::usageError;
}
