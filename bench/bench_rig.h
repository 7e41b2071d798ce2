#pragma once

#include "deviceconfig.h"
#include "framelog.h"
#include "line/connectinfo.h"
#include "simulator.h"

#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

class Main;

// Shared by the benchmarks that run the real window against a simulated transmitter with the
// program's own (production) waits.
namespace BenchRig {

// The product with the longest connection sequence: alarm relay, sensor memory, analog outputs
// (current) and mode 2, at 9600 baud, N81.
DeviceConfig largestProduct();
// That product at IDs 1 to count, all at one baud rate: a busy line.
QVector<DeviceConfig> largestProducts(int count, int baud);

// Benchmarks run on the offscreen platform unless told otherwise.
void preferOffscreen();

// Prints "bench <name> <value> <unit>".
void report(const char *name, double value, const char *unit);
double median(QVector<double> values);
// Prints the median of values as "bench <base>_<unit> ..." and the largest as
// "bench <base>_max_<unit> ...".
void reportSpread(const char *base, const QVector<double> &values, const char *unit);

// What a window of a frame log held at baud (N81): the floor of its valid transactions (each its
// request's and reply's bytes on the line plus two inter-frame silences, the Modbus standard's
// 3.5 characters, fixed at 1.75 ms above 19200 baud), their count and the polls among them (a
// poll ends with the read of the two outputs at register 0). The window ends tailMs before the
// last frame and is windowMs long.
struct LineUse
{
    double floorMs = 0;
    int valid = 0;
    int polls = 0;
};
LineUse lineUse(const QList<LoggedFrame> &frames, int baud, double windowMs, double tailMs);

// The simulator in this process, its frame log in a temporary directory: by default one device
// on a line with transmission time and a 5 ms turnaround, the access code the programs take from
// the environment.
class SimulatedLine
{
public:
    explicit SimulatedLine(const DeviceConfig &device = largestProduct());
    // devices on a line with options of their own; the frame log is the line's.
    SimulatedLine(const QVector<DeviceConfig> &devices, const SimulatorOptions &options);

    // False, with a message on stderr, when the simulator could not start.
    bool start();
    // The first device's connection.
    ConnectInfo info() const;
    QString portPath() const { return sim->portPath(); }
    // A path in the temporary directory, for the files a benchmark has written beside the log.
    QString path(const QString &name) const { return dir.filePath(name); }
    // Milliseconds on the frame log's clock. The log's clock starts inside start(), just before
    // this one: a time taken here is at most the rest of start() (tens of microseconds) early,
    // so a delay measured from it to a logged frame is that much too long, never too short.
    double nowMs() const { return clock.nsecsElapsed() / 1e6; }
    QList<LoggedFrame> frames() const;

private:
    QVector<DeviceConfig> devices;
    SimulatorOptions options;
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;
    QElapsedTimer clock;
};

// Runs the connection sequence; false, with a message on stderr, when the window did not connect.
// Nobody is there to answer, so a reconnect or an exit gives up the rows not yet saved.
bool connectWindow(Main &window, const ConnectInfo &info);

} // namespace BenchRig
