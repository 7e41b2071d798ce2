#include "output.h"

#include "files/timetext.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Output {

namespace {

FILE *results = stdout;
// The progress line shown on the terminal, if any.
QByteArray shownProgress;
enum class Stamp { None, Priority, Time } stamp = Stamp::None;

// Whether standard error is the stream systemd handed over to the journal: JOURNAL_STREAM names
// its device and inode.
bool toJournal()
{
    struct stat status {};
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    return !stream.isEmpty() && ::fstat(STDERR_FILENO, &status) == 0 &&
           stream == QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
}

QString firstFailure;
QPointer<LostResults> watch;
bool watched = false;

void resultsLost(const QString &why)
{
    if (!watch)
        return;
    // Queued: the command ends from its event loop, not in the middle of a write.
    LostResults *told = watch;
    QMetaObject::invokeMethod(
        told, [told, why] { emit told->lost(why); }, Qt::QueuedConnection);
    watch = nullptr;
}

// Writes and flushes; false, with the failure kept, when the bytes did not all get out.
bool put(FILE *stream, const QByteArray &text, bool newline)
{
    bool ok = std::fwrite(text.constData(), 1, size_t(text.size()), stream) == size_t(text.size());
    if (newline && ok)
        ok = std::fputc('\n', stream) != EOF;
    ok = std::fflush(stream) == 0 && ok;
    if (ok)
        return true;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    std::clearerr(stream);
    if (firstFailure.isEmpty())
        firstFailure = (stream == results ? "standard output: " : "standard error: ") + why;
    if (stream == results)
        resultsLost("standard output: " + why);
    return false;
}

void drawProgress(const QByteArray &text)
{
    // Carriage return and erase to the end of the line.
    put(stderr, "\r\033[K" + text, false);
}

void write(FILE *stream, const QByteArray &text, bool newline = true)
{
    // Results and messages share the terminal with the progress line: it makes way for them
    // and comes back below.
    if (!shownProgress.isEmpty())
        drawProgress({});
    put(stream, text, newline);
    if (!shownProgress.isEmpty())
        drawProgress(shownProgress);
}

} // namespace

void separateDiagnostics()
{
    std::fflush(stdout);
    const int fd = ::dup(STDOUT_FILENO);
    FILE *stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream)
        return;
    results = stream;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

void result(const QString &line)
{
    write(results, line.toUtf8());
}

void result(const QJsonObject &object)
{
    write(results, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void resultBytes(const QByteArray &bytes)
{
    write(results, bytes, false);
}

void message(const QString &line, Priority priority)
{
    progress({});
    QString text = line;
    if (stamp == Stamp::Priority)
        text = QString("<%1>").arg(int(priority)) + text;
    else if (stamp == Stamp::Time)
        text = TimeText::isoText(QDateTime::currentDateTime()) + ' ' + text;
    write(stderr, text.toLocal8Bit());
}

void stampMessages()
{
    stamp = toJournal() ? Stamp::Priority : Stamp::Time;
}

void progress(const QString &text)
{
    if (!::isatty(STDERR_FILENO) || (shownProgress.isEmpty() && text.isEmpty()))
        return;
    shownProgress = text.toLocal8Bit();
    drawProgress(shownProgress);
}

QString failure()
{
    // The core's diagnostic lines go through the C library's stdout, now on standard error.
    if (std::fflush(stdout) != 0 && firstFailure.isEmpty())
        firstFailure = "standard error: " + QString::fromLocal8Bit(std::strerror(errno));
    return firstFailure;
}

int finish(const QString &command, int status)
{
    const QString why = failure();
    if (why.isEmpty())
        return status;
    if (!watched)
        message(QString("ruvi-cli %1: %2").arg(command, why));
    return status == 0 ? 1 : status;
}

} // namespace Output

LostResults::LostResults(QObject *parent) : QObject(parent)
{
    Output::watch = this;
    Output::watched = true;
    const int fd = ::fileno(Output::results);
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return;
    // A pipe's writing end reports an error once the reader is gone, with nothing to read
    // otherwise; the notifier hears it as readable.
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, fd] {
        pollfd probe{fd, 0, 0};
        notifier->setEnabled(false);
        if (::poll(&probe, 1, 0) == 1 && (probe.revents & (POLLERR | POLLHUP)))
            Output::resultsLost("standard output: closed by its reader");
    });
}

LostResults::~LostResults()
{
    if (Output::watch == this)
        Output::watch = nullptr;
}
