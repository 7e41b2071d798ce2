#include "output.h"

#include "files/timetext.h"

#include <QJsonDocument>
#include <cstdio>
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

void drawProgress(const QByteArray &text)
{
    // Carriage return and erase to the end of the line.
    std::fprintf(stderr, "\r\033[K%s", text.constData());
    std::fflush(stderr);
}

void write(FILE *stream, const QByteArray &text, bool newline = true)
{
    // Results and messages share the terminal with the progress line: it makes way for them
    // and comes back below.
    if (!shownProgress.isEmpty())
        drawProgress({});
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    if (newline)
        std::fputc('\n', stream);
    std::fflush(stream);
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

} // namespace Output
