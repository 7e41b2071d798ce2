// What a week of readings at one a second costs the record: the heap that the chart's series and
// the full record take per reading (a mode 2 device: nine quantities and two outputs), with the
// record's rows at one a reading on top, the time the full export of the week takes, and a
// journal row's write.
#include "fullrecord.h"
#include "journal.h"
#include "readingseries.h"
#include "recordlog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int week = 604800;
constexpr qint64 start = 1776706889000;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void report(const char *name, double value, const char *unit)
{
    std::printf("bench %s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList columns{"Temp [C]",       "RelHum [%]",        "DPTemp [C]",          "FPTemp [C]",
                              "WBTemp [C]",     "WPress [mbar]",     "MRatio [g/kg]",       "AbsHum [g/m3]",
                              "SpEnth [KJ/kg]", "OUT1 Temp (T) [C]", "OUT2 RelHum (RH) [%]"};
    QList<double> values{21.5, 45.0, 9.3, 9.3, 14.4, 11.7, 7.3, 8.6, 40.2, 21.5, 45.0};

    ReadingSeries series;
    FullRecord full;
    RecordLog rows;
    const std::size_t before = heapInUse();
    for (int i = 0; i < week; ++i) {
        values[0] = values[9] = 21.5 + (i % 1000) * 0.001;
        values[1] = values[10] = 45.0 - (i % 777) * 0.01;
        series.append((start + qint64(i) * 1000) / 1000.0, values[9], values[10]);
        full.append(start + qint64(i) * 1000, values, columns);
    }
    const std::size_t chartAndFull = heapInUse();
    for (int i = 0; i < week; ++i)
        rows.append(start + qint64(i) * 1000, values[9], values[10]);
    const std::size_t all = heapInUse();
    report("record_chart_and_full_bytes_per_reading", double(chartAndFull - before) / week, "bytes");
    report("record_with_rows_bytes_per_reading", double(all - before) / week, "bytes");

    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!full.save(dir.filePath("full.csv"), 7, "SN-1", &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    report("export_week_ms", clock.nsecsElapsed() / 1e6, "ms");

    Journal journal;
    if (!journal.open(dir.filePath("journal"), {QDateTime::fromMSecsSinceEpoch(start), 7, "SN-1"}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> us;
    for (int i = 0; i < 1000; ++i) {
        clock.start();
        journal.append(start + i * 1000, 21.5, 45.0, &error);
        us.push_back(clock.nsecsElapsed() / 1e3);
    }
    std::sort(us.begin(), us.end());
    report("journal_row_us", us[us.size() / 2], "us");
    // The sync the journal's sync thread makes.
    clock.start();
    ::fdatasync(journal.handle());
    report("journal_sync_ms", clock.nsecsElapsed() / 1e6, "ms");
    return 0;
}
