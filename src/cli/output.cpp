#include "output.h"

#include <QJsonDocument>
#include <cstdio>
#include <unistd.h>

namespace Output {

namespace {

FILE *results = stdout;

void write(FILE *stream, const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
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

void message(const QString &line)
{
    progress({});
    write(stderr, line.toLocal8Bit());
}

void progress(const QString &text)
{
    static bool shown = false;
    if (!::isatty(STDERR_FILENO) || (!shown && text.isEmpty()))
        return;
    // Carriage return and erase to the end of the line.
    std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
    std::fflush(stderr);
    shown = !text.isEmpty();
}

} // namespace Output
