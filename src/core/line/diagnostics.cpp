#include "line/diagnostics.h"

#include <QMutex>
#include <cstdio>

void diagnostic(const char *line)
{
    // Several threads print; keep each line whole.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
