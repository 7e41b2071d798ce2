#include "device/linescheduler.h"

#include "line/linename.h"
#include "line/linesettings.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <map>

namespace {

// The schedulers by line key (LineName::key), and how many of each key are alive: one that is
// going may still hold its port, so the next of that key waits until it is gone.
struct Registry
{
    std::mutex mutex;
    std::condition_variable gone;
    std::map<QString, std::weak_ptr<LineScheduler>> held;
    std::map<QString, int> alive;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

LineClient::LineClient(Priority priority, QObject *parent) : QObject(parent), priority(priority) {}

LineClient::~LineClient()
{
    leave();
}

void LineClient::setOptions(const LineOptions &options)
{
    QMutexLocker lock(&optionsMutex);
    lineOptions = options;
}

LineOptions LineClient::options() const
{
    QMutexLocker lock(&optionsMutex);
    return lineOptions;
}

void LineClient::setTap(LineTap *to)
{
    tap = to;
}

void LineClient::follow(const LineClient &other)
{
    setOptions(other.options());
    setTap(other.tap);
}

bool LineClient::run(const ConnectInfo &info, const Group &group, QString *why)
{
    // The name as typed picks the scheduler once: a by-id link resolves to no node while its
    // adapter is out, and the client stays with its line meanwhile.
    if (!scheduler || schedulerName != info.portName) {
        leave();
        scheduler = LineScheduler::of(LineName::keyOf(info.portName));
        schedulerName = info.portName;
    }
    QString failure;
    const bool ran = scheduler->run(*this, info, group, &failure);
    if (why)
        *why = failure;
    return ran;
}

void LineClient::leave()
{
    if (scheduler)
        scheduler->leave(*this);
    scheduler.reset();
    up = true;
}

std::shared_ptr<LineScheduler> LineScheduler::of(const QString &key)
{
    Registry &r = registry();
    std::unique_lock lock(r.mutex);
    if (auto held = r.held[key].lock())
        return held;
    r.gone.wait(lock, [&] { return r.alive[key] == 0; });
    ++r.alive[key];
    std::shared_ptr<LineScheduler> made(new LineScheduler(key), [](LineScheduler *going) {
        const QString key = going->lineKey;
        delete going;
        Registry &r = registry();
        const std::lock_guard lock(r.mutex);
        --r.alive[key];
        r.gone.notify_all();
    });
    r.held[key] = made;
    return made;
}

LineScheduler::LineScheduler(const QString &key) : lineKey(key)
{
    thread = QThread::create([this] { serve(); });
    thread->setObjectName("line " + key);
    thread->start();
}

LineScheduler::~LineScheduler()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread->wait();
    delete thread;
}

bool LineScheduler::run(LineClient &client, const ConnectInfo &info, const LineClient::Group &group, QString *why)
{
    Job job;
    job.client = &client;
    job.info = info;
    job.group = &group;
    std::unique_lock lock(mutex);
    if (std::find(clients.cbegin(), clients.cend(), &client) == clients.cend())
        clients.push_back(&client);
    job.order = nextOrder++;
    queue.push_back(&job);
    changed.notify_all();
    changed.wait(lock, [&] { return job.done; });
    *why = job.why;
    return job.ran;
}

void LineScheduler::leave(LineClient &client)
{
    const std::lock_guard lock(mutex);
    clients.erase(std::remove(clients.begin(), clients.end(), &client), clients.end());
}

void LineScheduler::serve()
{
    // Made here, so that the port and its notifiers belong to this thread.
    line = std::make_unique<SerialLine>();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty())
            break;
        const auto next = std::min_element(queue.cbegin(), queue.cend(), [](const Job *a, const Job *b) {
            return std::pair(a->client->priority, a->order) < std::pair(b->client->priority, b->order);
        });
        Job *job = *next;
        queue.erase(next);
        lock.unlock();
        carryOut(*job);
        lock.lock();
        job->done = true;
        changed.notify_all();
    }
    lock.unlock();
    watch.reset();
    line.reset();
}

void LineScheduler::carryOut(Job &job)
{
    if (!LineSettings::isValid(job.info)) {
        job.why = QCoreApplication::translate("PortError", "the baud rate or data frame is not one the line offers.");
        return;
    }
    if (!serves(job.info, &job.why))
        return;
    ModbusLine &modbus = line->line();
    modbus.setOptions(job.client->options());
    modbus.setTap(job.client->tap);
    if (*job.group)
        (*job.group)(modbus);
    modbus.setTap(nullptr);
    job.ran = true;
    checkAfterGroup();
}

bool LineScheduler::serves(const ConnectInfo &info, QString *why)
{
    const bool closed = !opened || !line->isOpen();
    if (closed && lastAttempt.isValid() && lastAttempt.elapsed() < reopenSpacingMs) {
        *why = lostWhy;
        return false;
    }
    if (closed)
        lastAttempt.start();
    bool up = false;
    QString failure;
    if (!opened) {
        up = opened = line->open(info);
        settings = info;
        if (up && !line->isNetwork())
            watch.emplace(line->port());
        failure = up ? QString() : line->openFailure();
    } else if (line->isNetwork()) {
        up = line->isOpen() || line->reopen();
        failure = up ? QString() : line->openFailure();
    } else {
        const PortWatch::State state = watch->check();
        up = state.up;
        failure = state.reason;
    }
    setState(up, failure);
    if (!up) {
        *why = lostWhy;
        return false;
    }
    if (settings.baudRateIndex != info.baudRateIndex || settings.dataFrameIndex != info.dataFrameIndex) {
        line->setLine(info);
        settings = info;
    }
    return true;
}

void LineScheduler::checkAfterGroup()
{
    if (line->isNetwork()) {
        // A dropped connection is made again at once, as a server that restarted takes it.
        if (!line->isOpen()) {
            lastAttempt.start();
            const bool up = line->reopen();
            setState(up, up ? QString() : line->openFailure());
        }
        return;
    }
    if (!line->isOpen())
        return;
    const PortWatch::State state = watch->check();
    if (!state.up) {
        lastAttempt.start();
        setState(false, state.reason);
    }
}

void LineScheduler::setState(bool up, const QString &why)
{
    const std::lock_guard lock(mutex);
    lineUp = up;
    if (!up && !why.isEmpty())
        lostWhy = why;
    tell();
}

void LineScheduler::tell()
{
    for (LineClient *client : clients) {
        client->up = lineUp;
        if (client->toldLost == !lineUp)
            continue;
        client->toldLost = !lineUp;
        if (lineUp)
            emit client->back();
        else
            emit client->lost(lostWhy);
    }
}
