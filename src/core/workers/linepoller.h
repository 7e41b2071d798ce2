#pragma once

#include "device/linescheduler.h"
#include "device/livereading.h"
#include "line/connectinfo.h"
#include "line/linecounters.h"
#include "line/linetap.h"
#include "model/devicemodel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Transmitters on one line, each at its own baud rate and data frame, taken in turn on the
// caller's thread: the connection sequence for each at the start, then its live poll once an
// interval. A device is lost only after Rejoin::lostAfterMs without a valid reading, or when its
// line came back: it is then unlocked and its serial number checked before it is polled again,
// and only another transmitter at its ID gets a new connection sequence. Each turn is one group on the line's scheduler
// (LineClient::Priority::Shared), at that device's line settings, so the main window's
// connection to the same line goes first and the turns fill the time between its requests. A
// device that fails is tried again at once, then after 1 s, 2 s, 4 s and so on up to 10 s, so
// that a silent device takes little of the line. A port that fails (an unplug) is opened again
// about once a second, and the devices go on where they were. Each device's transactions are
// counted as the status bar counts a connection's. skip() leaves a device out of the turns (the
// one the main window is connected to) until it is taken back.
//
//     LinePoller poller(port, devices, accessCode, intervalMs);
//     if (!poller.open(&error)) ...
//     poller.start(); // the turns from the event loop, until stop()
class LinePoller : public QObject
{
    Q_OBJECT

public:
    static constexpr int firstRetryMs = 1000;
    static constexpr int longestRetryMs = 10000;
    static constexpr int reopenIntervalMs = 1000;
    // How often a device's columns (unit system, mode, output quantities) are read again: they
    // can be changed at the device itself while it is polled.
    static constexpr int defaultShapeCheckMs = 30000;

    // devices: the ID, baud rate and data frame of each; their port names do not count.
    LinePoller(const QString &portName, const QVector<ConnectInfo> &devices, quint16 accessCode, int intervalMs,
               QObject *parent = nullptr);

    // The options of the line to the devices (LineFlags); they hold from the next request.
    void setLineOptions(const LineOptions &options) { lineClient.setOptions(options); }
    void setShapeCheckMs(int ms) { shapeCheckMs = ms; }
    // With it, a poll's request still without a valid reply after its retries is asked again
    // while the device gave a valid reading within Rejoin::lostAfterMs, so that a poll fails
    // only for a lost device (Requests::setPatienceMs). For a line of one device: the others'
    // turns would wait meanwhile.
    void setPatientPolls(bool patient) { patientPolls = patient; }
    // Opens the line at the first device's settings; false, with the reason, when it cannot be.
    bool open(QString *error);
    // The next device's turn, the one due first, unless none is due yet: its connection sequence
    // while it has none, else its poll. The milliseconds until the next turn is due.
    int step();
    // Takes the turns from the event loop, each as soon as it is due, until stop(). A turn
    // blocks the loop for its requests: at most a few hundred milliseconds for a silent device.
    void start();
    void stop();

    int deviceCount() const { return int(devices.size()); }
    // Where the line reports its transactions, the jobs' between the turns too; none by default.
    // It must outlive the poller.
    void setTap(LineTap *tap) { outerTap = tap; }
    // Leaves out of the turns each device whose ID and line settings info has (skipped), or
    // takes it back; a device taken back is connected to again.
    void skip(const ConnectInfo &info, bool skipped);
    // The device with the port's name.
    ConnectInfo device(int index) const;

    // Other work on the line, between two turns, on the poller's thread: a job gets the line's
    // name and the turns' hold on it, hands its requests to the line's scheduler itself through a
    // hold of its own that follows the turns' (SettingsLine on a shared line, LineClient::follow:
    // their options and tap) and takes as long as it needs while the turns wait. Jobs run in the
    // order they came, one before each turn, and back to back while no turn is due. The line's
    // exchanges during a job count to no device.
    using Job = std::function<void(const QString &portName, const LineClient &turns)>;
    void runBetweenTurns(Job job);
    // The device's connection sequence again at its next turn, once a job changed its settings.
    void reconnect(int index);

signals:
    // The connection sequence read the device: at its first turn, after it stopped answering, or
    // after its columns changed.
    void connected(int device, const DeviceModel &model);
    void reading(int device, const LiveReading &reading, const QDateTime &time);
    // The connection sequence or a poll failed, with why; once until the device is connected again.
    void lost(int device, const QString &why);
    // A device said lost gives readings again, with no new connection sequence.
    void answering(int device);
    void portLost(const QString &why);
    void portBack();
    // The device's transactions so far, after each of its turns.
    void counted(int device, const LineCounters &counters);

private:
    struct Device
    {
        ConnectInfo info;
        std::optional<DeviceModel> model;
        qint64 dueMs = 0;  // on clock
        qint64 slotMs = 0; // when its poll was due by the interval, whatever retries came since
        int retryMs = 0;
        qint64 shapeDueMs = 0; // on clock: when its columns are read again
        bool reported = false; // lost, and said so
        bool skipped = false;
        qint64 lastValidMs = 0; // on clock: its last reading, or its connection
        bool rejoin = false;    // its line came back: unlocked and checked before its next poll
        LineCounters counters;
    };

    // Counts each transaction to the device whose turn it is, and passes it on to the tap set.
    class Tally : public LineTap::Observer
    {
    public:
        explicit Tally(LinePoller &poller) : poller(poller) {}
        void exchanged(const LineTap::Exchange &exchange) override;

    private:
        LinePoller &poller;
    };

    // Each false when the line did not serve.
    bool connectDevice(int index);
    bool pollDevice(int index);
    // The device was lost: the unlock and its serial number before it is polled again.
    bool rejoinDevice(int index);
    // Reads the words the columns follow; when one changed, the device is connected again.
    void checkShape(Device &device);
    // The device failed: said once, tried again later.
    void fail(int index, const QString &why);
    // The first job waiting, if any.
    void runJob();

    LineClient lineClient;
    LineTap tap;
    Tally tally{*this};
    std::atomic<LineTap *> outerTap{nullptr};
    std::vector<Device> devices;
    const quint16 accessCode;
    const int intervalMs;
    int shapeCheckMs = defaultShapeCheckMs;
    bool patientPolls = false;
    QElapsedTimer clock;
    QTimer turns;
    bool active = false;
    int lineOf = -1; // the device whose turn it is; -1 during a job
    std::deque<Job> jobs;
};
