// Save record of a week of readings at one a second: the record log's save alone, then the
// window's Save record (ask for the file, write it; the worker polls on) while connected and
// polling, with the readings gathered through the window's reading slot.
#include "bench_rig.h"
#include "mainwindow.h"
#include "recordlog.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int rows = 604800;

bool recordLogSave(const QString &path)
{
    RecordLog log;
    const qint64 start = 1776706889000;
    for (int i = 0; i < rows; ++i)
        log.append(start + qint64(i) * 1000, 20.0 + (i % 1000) * 0.01, -5.0 + (i % 777) * 0.013);
    QString error;
    QElapsedTimer clock;
    clock.start();
    if (!log.save(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    BenchRig::report("recordlog_save_ms", clock.nsecsElapsed() / 1e6, "ms");
    return true;
}

int lineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!recordLogSave(dir.filePath("log.csv")))
        return 1;

    BenchRig::SimulatedLine line;
    if (!line.start())
        return 1;
    Main window;
    window.setJournalFolder(dir.filePath("journal"));
    window.show();
    if (!BenchRig::connectWindow(window, line.info()))
        return 1;
    // Mode 2: nine measured values.
    for (int i = 0; i < rows; ++i)
        window.showReading({23.5, 45.0 + (i % 100) * 0.1, 11.0, 11.0, 16.0, 13.1, 8.1, 9.3, 44.2},
                           {4.0 + (i % 1000) * 0.016, 20.0 - (i % 777) * 0.02});
    const int recorded = window.recordSize();

    const QString path = dir.filePath("record.csv");
    QElapsedTimer clock;
    qint64 askedNs = 0;
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) {
        askedNs = clock.nsecsElapsed();
        return path;
    });
    clock.start();
    window.findChild<QAction *>("menuSave_record")->trigger();
    const qint64 totalNs = clock.nsecsElapsed();

    if (lineCount(path) != recorded + 1) {
        std::fprintf(stderr, "the record file holds %d lines for %d rows\n", lineCount(path), recorded);
        return 1;
    }
    BenchRig::report("save_ms", totalNs / 1e6, "ms");
    BenchRig::report("save_until_asked_ms", askedNs / 1e6, "ms");
    BenchRig::report("save_rows", recorded, "count");
    return 0;
}
