// ruvi-cli log and the window (ruvi on the offscreen platform, connected at start with --port),
// side by side, each polling a device at 115200 baud once a second on a line of its own (the
// simulator in this process). Once each polls, 10 s after the start, its line is flooded with
// random bytes at 115200 baud for 60 s; the flood takes the whole line, so the device cannot
// answer until it ends.
//   flood_rss_growth_kb          log's resident memory at the end of the flood less at its start
//                                (target under 5,000)
//   flood_cpu_percent            log's processor time over the flood against the time (target
//                                under 10)
//   flood_rows_after             rows log wrote in the 15 s after the flood: the device is read again
//   flood_window_rss_growth_kb   the same for the window (target under 5,000)
//   flood_window_cpu_percent     (target under 10)
//   flood_window_polls_after     the window's polls of the device answered validly in the 15 s
//                                after the flood, from the simulator's frame log
#include "bench_rig.h"
#include "field_rig.h"
#include "processfigures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

constexpr int baudRate = 115200;
constexpr int floodFromMs = 10000;
constexpr int floodMs = 60000;
// Tried again at most 10 s apart while the device was lost to the flood.
constexpr int afterMs = 15000;

DeviceConfig polledDevice()
{
    DeviceConfig config = BenchRig::largestProduct();
    config.baud = baudRate;
    return config;
}

struct Figures
{
    qint64 rssKb = -1;
    double cpuMs = -1;
    double atMs = 0; // on the line's clock
};

// A program polling the line's device, flooded for floodMs from floodFromMs.
struct Flooded
{
    explicit Flooded(const SimulatorOptions &options) : line({polledDevice()}, options) {}

    BenchRig::SimulatedLine line;
    QProcess program;

    // The program, with PORT in arguments standing for the line's port.
    bool start(const QString &path, const QStringList &arguments)
    {
        if (!line.start())
            return false;
        // Data and settings of its own: a journal that an earlier run's window left would be
        // offered for recovery at start, in a dialog nobody answers.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", line.path("data"));
        environment.insert("XDG_CONFIG_HOME", line.path("config"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(path, QStringList(arguments).replaceInStrings("PORT", line.portPath()));
        if (program.waitForStarted())
            return true;
        std::fprintf(stderr, "%s did not start\n", qPrintable(path));
        return false;
    }
    // The valid polls between fromMs on the line's clock and its last frame.
    int pollsSince(double fromMs) const
    {
        const QList<LoggedFrame> frames = line.frames();
        return frames.isEmpty() ? 0 : BenchRig::lineUse(frames, baudRate, frames.last().ms - fromMs, 0).polls;
    }
    Figures figures() const
    {
        return {ProcessFigures::residentKb(program.processId()), ProcessFigures::cpuMs(program.processId()),
                line.nowMs()};
    }
    void stop()
    {
        program.terminate();
        program.waitForFinished();
    }
};

// Reports "<prefix>_rss_growth_kb" and "<prefix>_cpu_percent" from one's figures to the other's.
bool report(const char *prefix, const Figures &from, const Figures &to)
{
    if (from.rssKb < 0 || to.rssKb < 0 || from.cpuMs < 0 || to.cpuMs < 0) {
        std::fprintf(stderr, "%s: no figures of the process\n", prefix);
        return false;
    }
    BenchRig::report(QByteArray(prefix).append("_rss_growth_kb").constData(), double(to.rssKb - from.rssKb), "kB");
    BenchRig::report(QByteArray(prefix).append("_cpu_percent").constData(),
                     std::round((to.cpuMs - from.cpuMs) / (to.atMs - from.atMs) * 1000) / 10, "percent");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SimulatorOptions options;
    options.floodBaud = baudRate;
    options.floodFromMs = floodFromMs;
    options.floodMs = floodMs;
    Flooded log(options);
    Flooded window(options);
    const QString device = QString("id=1,baud=%1").arg(baudRate);
    if (!log.start(RUVI_CLI_PATH,
                   {"log", "--port", "PORT", "--device", device, "--interval", "1", "--csv", log.line.path("csv")}) ||
        !window.start(RUVI_PATH, {"--port", "PORT", "--id", "1", "--baud", QString::number(baudRate)}))
        return 1;
    const auto waitUntil = [&](double ms) { QThread::msleep(ulong(std::max(0.0, ms - log.line.nowMs()))); };

    waitUntil(floodFromMs);
    if (log.pollsSince(0) == 0 || window.pollsSince(0) == 0) {
        std::fprintf(stderr, "log or the window did not poll before the flood\n");
        return 1;
    }
    const Figures logFrom = log.figures();
    const Figures windowFrom = window.figures();
    const int rowsAtFlood = int(FieldRig::recordRows(log.line.path("csv")).size());
    waitUntil(floodFromMs + floodMs - 200);
    const bool measured =
        report("flood", logFrom, log.figures()) && report("flood_window", windowFrom, window.figures());
    const int rowsAtEnd = int(FieldRig::recordRows(log.line.path("csv")).size());
    waitUntil(floodFromMs + floodMs + afterMs);
    const int rowsAfter = int(FieldRig::recordRows(log.line.path("csv")).size()) - rowsAtEnd;
    const int pollsAfter = window.pollsSince(floodFromMs + floodMs);
    log.stop();
    window.stop();
    if (!measured)
        return 1;
    std::printf("rows during the flood %d\n", rowsAtEnd - rowsAtFlood);
    BenchRig::report("flood_rows_after", rowsAfter, "rows");
    BenchRig::report("flood_window_polls_after", pollsAfter, "polls");
    return rowsAfter > 0 && pollsAfter > 0 ? 0 : 1;
}
