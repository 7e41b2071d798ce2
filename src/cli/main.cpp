// ruvi-cli: the transmitters without the window, for scripts and terminals.
#include "command.h"
#include "exitstatus.h"
#include "output.h"

#include <QCoreApplication>
#include <csignal>

namespace {

QString overview()
{
    QString text = "Usage: ruvi-cli COMMAND [options]\n\n"
                   "RUVI temperature and humidity transmitters on an RS-485 line (Modbus RTU), from the\n"
                   "command line. 'ruvi-cli COMMAND --help' explains a command.\n\nCommands:\n";
    for (const Command &command : commands())
        text += QString("  %1 %2\n").arg(command.name, -10).arg(command.summary);
    text += "\nOptions:\n  -h, --help  this text\n  --version   the program's version\n\n"
            "Exit status: 0 success, 1 a device or line failure (the message says which and why),\n"
            "2 a usage error.";
    return text;
}

int run(QStringList arguments)
{
    if (arguments.isEmpty())
        return usageError({}, "no command given");
    const QString first = arguments.takeFirst();
    if (first == "-h" || first == "--help" || first == "help") {
        if (!arguments.isEmpty())
            for (const Command &command : commands())
                if (command.name == arguments.first()) {
                    Output::result(command.help());
                    return ExitStatus::success;
                }
        if (!arguments.isEmpty())
            return usageError({}, QString("unknown command \"%1\"").arg(arguments.first()));
        Output::result(overview());
        return ExitStatus::success;
    }
    if (first == "--version") {
        Output::result("ruvi-cli " + QCoreApplication::applicationVersion());
        return ExitStatus::success;
    }
    for (const Command &command : commands())
        if (command.name == first)
            return command.run(arguments);
    return usageError({}, QString("unknown command \"%1\"").arg(first));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ruvi-cli");
    QCoreApplication::setApplicationVersion(RUVI_VERSION);
    // A reader that goes away must not kill a command in the middle of a write to the line: a
    // write to a closed pipe fails with EPIPE instead, and the command ends from its event loop.
    std::signal(SIGPIPE, SIG_IGN);
    Output::separateDiagnostics();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    return Output::finish(arguments.value(0), run(arguments));
}
