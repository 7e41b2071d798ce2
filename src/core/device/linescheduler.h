#pragma once

#include "device/serialline.h"
#include "line/connectinfo.h"
#include "line/lineoptions.h"
#include "line/linetap.h"
#include "line/portwatch.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class LineScheduler;
class QThread;

// One user of a line in this process: the main window's connection, its polling worker, the
// scan, the line overview, a command. It hands its line work as transaction groups (a poll, a
// page read, a write with its read-back, a device's connection sequence) to the one scheduler
// of the line its ConnectInfo names, which runs them one at a time on the line's own thread:
//
//     LineClient client(LineClient::Priority::Shared);
//     client.setTap(&tap);
//     QString why;
//     if (!client.run(info, [&](ModbusLine &line) { Requests(line, info.id, timings).word(reg); }, &why))
//         ... // the line does not serve; the group did not run
//     client.leave(); // the port closes once no client holds it
//
// A client is used from one thread at a time; setOptions and setTap from any thread.
class LineClient : public QObject
{
    Q_OBJECT

public:
    enum class Priority {
        First, // the main window's connection: its groups go before any Shared group waiting
        Shared // the others, in the order they came
    };
    using Group = std::function<void(ModbusLine &line)>;

    explicit LineClient(Priority priority = Priority::Shared, QObject *parent = nullptr);
    ~LineClient() override;

    // What this client's groups run with; they hold from its next group.
    void setOptions(const LineOptions &options);
    LineOptions options() const;
    // nullptr: report nowhere. It must outlive the client's groups.
    void setTap(LineTap *tap);
    // The options and tap of other, for a hold that works on other's behalf.
    void follow(const LineClient &other);

    // Runs group on the thread of the line info.portName names, the line set to info's baud rate
    // and data frame, once the groups before it are done; returns when it has run. The line
    // opens with its first group. False, with why, when the line does not serve (it cannot be
    // opened, it is lost and not yet back, or info names none): the group did not run then.
    bool run(const ConnectInfo &info, const Group &group, QString *why = nullptr);
    // Whether the line served after this client's last group: false once it failed meanwhile.
    bool isUp() const { return up; }
    // Lets go of the line: its port closes once no client holds it.
    void leave();

signals:
    // The line stopped serving (the port failed or is gone, the server's connection dropped),
    // with why; then, once it serves again, back(). Sent once to each client that ran on it, from
    // the line's thread: a Qt::QueuedConnection brings it to a thread with an event loop, a
    // Qt::DirectConnection passes it on from a worker's thread that has none.
    void lost(const QString &why);
    void back();

private:
    friend class LineScheduler;

    const Priority priority;
    mutable QMutex optionsMutex;
    LineOptions lineOptions;
    std::atomic<LineTap *> tap{nullptr};
    std::atomic<bool> up{true};
    std::shared_ptr<LineScheduler> scheduler;
    QString schedulerName; // the line's name as the group that took scheduler gave it
    // The scheduler's side, under its mutex: what this client was last told.
    bool toldLost = false;
};

// The one owner of a line in this process: its port (a serial port, or the connection to a
// server, SerialLine) lives on a thread of its own, and the groups of all the line's clients
// run there one at a time, so that no two requests ever overlap on the line. A First client's
// waiting group goes before the Shared ones; a group in progress always ends first. Between
// groups it keeps the line in service: a port that failed or whose device node went away, or a
// server's connection that dropped, is reported lost to every client and opened again at most
// about once a second, when a group asks for it; then back is reported to all.
class LineScheduler
{
public:
    // The scheduler of the line with key (LineName::key), shared by everyone who holds it, by
    // whatever name; made on first use. Its port opens by the name of the first group.
    static std::shared_ptr<LineScheduler> of(const QString &key);
    ~LineScheduler();
    LineScheduler(const LineScheduler &) = delete;
    LineScheduler &operator=(const LineScheduler &) = delete;

    // How long a line that does not serve is left before it is tried again.
    static constexpr int reopenSpacingMs = 800;

    // LineClient::run's side: queues the group and waits until it has run.
    bool run(LineClient &client, const ConnectInfo &info, const LineClient::Group &group, QString *why);
    void leave(LineClient &client);

private:
    explicit LineScheduler(const QString &key);

    struct Job
    {
        LineClient *client = nullptr;
        ConnectInfo info;
        const LineClient::Group *group = nullptr;
        quint64 order = 0;
        bool done = false;
        bool ran = false;
        QString why;
    };

    // The line's thread: takes the jobs in their turn until the scheduler goes.
    void serve();
    void carryOut(Job &job);
    // Whether the line serves now, opening it when it is not open (no sooner than the spacing
    // allows); the line's thread only.
    bool serves(const ConnectInfo &info, QString *why);
    // After a group: notices a port that failed or a connection that dropped.
    void checkAfterGroup();
    void setState(bool up, const QString &why);
    // Tells each client of the line what it was not yet told.
    void tell();

    const QString lineKey;
    QThread *thread = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Job *> queue;
    quint64 nextOrder = 0;
    bool stopping = false;
    std::vector<LineClient *> clients;
    bool lineUp = true;
    QString lostWhy;

    // The line's thread's own.
    std::unique_ptr<SerialLine> line;
    std::optional<PortWatch> watch;
    bool opened = false; // opened once; later failures are left to reopening
    ConnectInfo settings;
    QElapsedTimer lastAttempt;
};
