#pragma once

#include "framelog.h"
#include "liverig.h"
#include "mainwindow.h"
#include "modalboxes.h"
#include "quicksim.h"
#include "simulator.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// What the end-to-end tests share: ruvi-sim as a child process, its frame log read back, the
// main window's modal windows driven or closed, and the values the window shows.
namespace E2e {

using LiveRig::child;
using LiveRig::readsAt;

// ruvi-sim running as a child process, its frame log and its link in a temporary directory of
// its own. Stopped by its process id.
class SimProcess
{
public:
    // arguments: the --device options and whatever else the test needs, after the quick line's
    // (QuickSim::arguments); --log and --link are added. False, with a message, when it did not report its port.
    bool start(const QStringList &arguments, QString *error);
    // SIGTERM (after a SIGCONT, should it be paused); the exit code, or -1 when it did not end
    // normally.
    int stop();
    ~SimProcess();

    // The device goes silent: the process stops (SIGSTOP) with the line left open.
    void pause();

    QString port() const { return portPath; }
    // The symbolic link to the port, as a technician would type a path.
    QString link() const { return linkPath; }
    QString logFile() const { return dir.filePath("frames.log"); }

private:
    QTemporaryDir dir;
    QProcess process;
    QString portPath;
    QString linkPath;
    bool paused = false;
};

// A transmitter of type 3 in the advanced mode (2) at id, in air of a fixed 21.5 C and 40 %RH.
DeviceConfig fixedAirDevice(int id);

// The polls the log shows: each a read of the measurement block followed by a read of the two
// output channels, with the replies the device sent to both (the pieces of a split reply
// joined). good: both replies carried a right CRC. A poll cut short holds no output read and is
// not counted.
struct LoggedPolls
{
    int all = 0;
    int good = 0;
};
LoggedPolls pollsIn(const QList<LoggedFrame> &frames, int id);

// The texts of the nine measured values of the advanced mode (2) that a device sends for this
// air, as the window shows them ("%.2f" of the single-precision value).
QStringList advancedModeTexts(double celsius, double relativeHumidity);
// The texts of the value labels the window shows now, label 1 first.
QStringList shownValues(const Main &window);

// The worker's transaction waits as in production, but a poll every 100 ms (and 100 ms after a
// failed one) instead of every second, where the test does not measure time.
ReadThread::Timings briskPolling();

// Device > Connect, then as a user in the dialog: the port typed, ID typed, baud rate and data
// frame picked, Connect pressed.
void connectThroughDialog(Main &window, const QString &port, int id, int baudIndex = 0, int frameIndex = 0);

// Types text into a widget that takes keys, replacing what it holds.
void typeInto(QWidget *widget, const QString &text);
void click(QWidget *widget);
// Clicks the tab of the page at index, as a user does.
void clickTab(Main &window, int index);

} // namespace E2e
