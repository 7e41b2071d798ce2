// ruvi-sim: simulated transmitters on a pseudo-terminal, until SIGINT or SIGTERM.
#include "commandline.h"
#include "simulator.h"

#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int exitSetupFailed = 1;
constexpr int exitBadOption = 2;

void printLine(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A link left by a run that was killed is replaced; any other file is not touched.
bool makeLink(const QString &link, const QString &target, QString *error)
{
    const QFileInfo info(link);
    if (info.isSymLink())
        ::unlink(link.toLocal8Bit().constData());
    else if (info.exists()) {
        *error = QString("--link: %1 exists and is not a symbolic link").arg(link);
        return false;
    }
    if (::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0) {
        *error = QString("--link: cannot create %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void removeLink(const QString &link, const QString &target)
{
    if (QFileInfo(link).symLinkTarget() == QFileInfo(target).absoluteFilePath())
        ::unlink(link.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const auto line = parseCommandLine(arguments, &error);
    if (!line) {
        printLine(stderr, "ruvi-sim: " + error + "\nTry 'ruvi-sim --help'.");
        return exitBadOption;
    }
    if (line->help) {
        printLine(stdout, helpText());
        return 0;
    }
    if (line->version) {
        printLine(stdout, "ruvi-sim " RUVI_VERSION);
        return 0;
    }

    // Blocked before the simulator's thread starts, so that only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A reader that stops reading our output must not take the simulator down with the link left.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator simulator(line->devices, line->options);
    if (!simulator.start(&error)) {
        printLine(stderr, "ruvi-sim: " + error);
        return exitSetupFailed;
    }
    if (!line->linkPath.isEmpty() && !makeLink(line->linkPath, simulator.portPath(), &error)) {
        printLine(stderr, "ruvi-sim: " + error);
        return exitSetupFailed;
    }
    printLine(stdout, "port: " + simulator.portPath());
    if (!line->linkPath.isEmpty())
        printLine(stdout, "link: " + line->linkPath);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.stop();
    if (!line->linkPath.isEmpty())
        removeLink(line->linkPath, simulator.portPath());
    return 0;
}
