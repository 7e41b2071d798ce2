// Save record of a week of readings at one a second.
#include "recordlog.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main()
{
    constexpr int rows = 604800;
    RecordLog log;
    const qint64 start = 1776706889000;
    for (int i = 0; i < rows; ++i)
        log.append(start + qint64(i) * 1000, 20.0 + (i % 1000) * 0.01, -5.0 + (i % 777) * 0.013);
    QTemporaryDir dir;
    QString error;
    QElapsedTimer clock;
    clock.start();
    if (!log.save(dir.filePath("record.csv"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("bench save_ms %.1f ms\n", clock.nsecsElapsed() / 1e6);
    return 0;
}
