#pragma once

#include "device/livereading.h"
#include "line/connectinfo.h"
#include "line/linecounters.h"
#include "line/lineoptions.h"
#include "model/devicemodel.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVector>
#include <functional>
#include <optional>

class LineClient;
class LinePoller;
class LineTap;

// A LinePoller on a thread of its own, for the window: the poller and its turns live on that
// thread (the port on its line's, LineScheduler), and everything it finds comes back as queued
// signals. One run at a time; a new start() ends the run before it.
//
//     LinePollThread watch;
//     connect(&watch, &LinePollThread::reading, ...);
//     watch.start(port, devices, accessCode, intervalMs); // refused() when the port won't open
class LinePollThread : public QObject
{
    Q_OBJECT

public:
    explicit LinePollThread(QObject *parent = nullptr);
    ~LinePollThread() override;

    // Where the runs from the next start() report their exchanges (LinePoller::setTap); none by
    // default. It must outlive this.
    void setTap(LineTap *tap) { runTap = tap; }
    // The line options of the runs (LinePoller::setLineOptions): the run in progress takes them
    // from its next request, later runs from their start. The window's field defaults until set.
    void setLineOptions(const LineOptions &options);
    void start(const QString &portName, const QVector<ConnectInfo> &devices, quint16 accessCode, int intervalMs);
    // Ends the run once its turn in progress is over; nothing comes after this returns.
    void stop();
    bool isRunning() const;

    // Runs job on the run's thread with its line's name between two turns
    // (LinePoller::runBetweenTurns), then, on this object's thread, what the job returned. False
    // when no run polls yet or any more; a run that ends before the job comes drops it.
    using Job = std::function<std::function<void()>(const QString &portName, const LineClient &turns)>;
    bool runBetweenTurns(Job job);
    // The device's connection sequence again at its next turn (LinePoller::reconnect).
    bool reconnect(int device);
    // The device the main window is connected to, which the turns leave out (LinePoller::skip)
    // in this run and the next; nothing: none.
    void setMainDevice(const std::optional<ConnectInfo> &device);

signals:
    // The port could not be opened, with why; the run is over.
    void refused(const QString &why);
    void connected(int device, const DeviceModel &model);
    void reading(int device, const LiveReading &reading, const QDateTime &time);
    void lost(int device, const QString &why);
    void counted(int device, const LineCounters &counters);
    void portLost(const QString &why);
    void portBack();

private:
    // Calls call with the run's poller on its thread; false when there is none.
    bool onPoller(std::function<void(LinePoller &)> call);
    // Hands the main device to the run's poller.
    void skipMainDevice();

    QThread *thread = nullptr;
    LineTap *runTap = nullptr;
    LineOptions runOptions = LineOptions::fieldDefaults();
    QMutex mutex;
    LinePoller *poller = nullptr;          // the run's, while it polls; behind mutex
    std::optional<ConnectInfo> mainDevice; // behind mutex
};
