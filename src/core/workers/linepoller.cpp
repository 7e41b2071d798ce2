#include "workers/linepoller.h"

#include "device/connectionsequence.h"
#include "device/failuretext.h"
#include "device/rejoin.h"
#include "line/porterror.h"

#include <algorithm>

namespace {

// The waits of every request: those of the connection sequence, which the polls share.
RequestTimings timings()
{
    return ConnectionSequence::defaultTimings();
}

} // namespace

LinePoller::LinePoller(const QString &portName, const QVector<ConnectInfo> &infos, quint16 accessCode, int intervalMs,
                       QObject *parent)
    : QObject(parent), watch(line.port()), accessCode(accessCode), intervalMs(intervalMs)
{
    for (ConnectInfo info : infos) {
        info.portName = portName;
        devices.push_back({info, std::nullopt, 0, 0, 0, false, 0, false, {}});
    }
    tap.setObserver(&tally);
    line.line().setTap(&tap);
    clock.start();
    turns.setSingleShot(true);
    connect(&turns, &QTimer::timeout, this, [this] {
        const int waitMs = step();
        // stop() from a signal of that turn has the last word.
        if (active)
            turns.start(waitMs);
    });
}

void LinePoller::start()
{
    active = true;
    turns.start(0);
}

void LinePoller::stop()
{
    active = false;
    turns.stop();
}

ConnectInfo LinePoller::device(int index) const
{
    return devices.at(std::size_t(index)).info;
}

bool LinePoller::open(QString *error)
{
    if (devices.empty() || !line.open(devices.front().info)) {
        *error = devices.empty() ? QString("no device to poll") : line.openFailure();
        return false;
    }
    lineOf = 0;
    watch.reset();
    return true;
}

bool LinePoller::portUp()
{
    // A server's connection has no device node to watch: it stands, or is made again.
    if (line.isNetwork()) {
        const bool up = line.isOpen() || line.reopen();
        if (up == networkLost)
            up ? portReturned() : emit portLost(line.openFailure());
        networkLost = !up;
        return up;
    }
    const PortWatch::State state = watch.check();
    if (state.change == PortWatch::Change::Lost)
        emit portLost(state.reason);
    else if (state.change == PortWatch::Change::Back)
        portReturned();
    return state.up;
}

void LinePoller::portReturned()
{
    // A device may have been power-cycled with its port, or another put in its place.
    for (Device &d : devices)
        d.rejoin = d.model.has_value();
    emit portBack();
}

void LinePoller::runBetweenTurns(Job job)
{
    jobs.push_back(std::move(job));
    if (active)
        turns.start(0);
}

void LinePoller::reconnect(int index)
{
    Device &d = devices.at(std::size_t(index));
    d.model.reset();
    d.dueMs = clock.elapsed();
}

void LinePoller::runJob()
{
    if (jobs.empty())
        return;
    const Job job = std::move(jobs.front());
    jobs.pop_front();
    lineOf = -1;
    job(line);
}

int LinePoller::step()
{
    runJob();
    // Jobs that wait go on at once, between the turns that are due.
    const auto wait = [this](qint64 ms) { return jobs.empty() ? int(ms) : 0; };
    if (!portUp())
        return wait(reopenIntervalMs);
    // The earliest due; of those due alike, the first: with no interval, each in turn.
    const auto next = std::min_element(devices.cbegin(), devices.cend(),
                                       [](const Device &a, const Device &b) { return a.dueMs < b.dueMs; });
    const int index = int(next - devices.cbegin());
    const qint64 waitMs = next->dueMs - clock.elapsed();
    if (waitMs > 0)
        return wait(waitMs);
    const ConnectInfo *set = lineOf < 0 ? nullptr : &devices.at(std::size_t(lineOf)).info;
    if (!set || set->baudRateIndex != next->info.baudRateIndex || set->dataFrameIndex != next->info.dataFrameIndex)
        line.setLine(next->info);
    lineOf = index;
    if (next->model && (next->rejoin || clock.elapsed() - next->lastValidMs >= Rejoin::lostAfterMs))
        rejoinDevice(index);
    else if (next->model)
        pollDevice(index);
    else
        connectDevice(index);
    emit counted(index, devices.at(std::size_t(index)).counters);
    return 0;
}

void LinePoller::Tally::exchanged(const LineTap::Exchange &exchange)
{
    if (poller.lineOf < 0)
        return;
    poller.devices[std::size_t(poller.lineOf)].counters.add(exchange.verdict, exchange.roundTripUs);
}

void LinePoller::connectDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    Requests requests = line.requests(d.info.id, timings());
    const ConnectionSequence::Outcome outcome = ConnectionSequence::runOn(requests, accessCode);
    if (outcome.failure != ConnectionSequence::Failure::None) {
        // A port that failed meanwhile is no fault of the device.
        if (portUp())
            fail(index, connectionFailureText(outcome));
        return;
    }
    d.model = outcome.device;
    d.retryMs = 0;
    d.reported = false;
    d.dueMs = clock.elapsed();
    d.slotMs = d.dueMs;
    d.lastValidMs = d.dueMs;
    emit connected(index, *d.model);
}

void LinePoller::rejoinDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    Requests requests = line.requests(d.info.id, timings());
    switch (Rejoin::check(requests, accessCode, d.model->info.serialNo)) {
    case Rejoin::Outcome::Same:
        d.rejoin = false;
        pollDevice(index);
        break;
    case Rejoin::Outcome::Other:
        d.model.reset();
        d.rejoin = false;
        connectDevice(index);
        break;
    case Rejoin::Outcome::NoAnswer:
        if (portUp())
            fail(index, "does not answer: " + failureText(requests.lastFailure()));
        break;
    }
}

void LinePoller::pollDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    Requests requests = line.requests(d.info.id, timings());
    const auto taken = LivePoll::poll(requests, d.model->product.prodMode);
    if (!taken) {
        if (portUp())
            fail(index, "gave no reading: " + failureText(requests.lastFailure()));
        return;
    }
    d.lastValidMs = clock.elapsed();
    d.retryMs = 0;
    if (std::exchange(d.reported, false))
        emit answering(index);
    const QDateTime time = QDateTime::currentDateTime();
    // The next poll an interval after this one was due by the interval, so that a poll that
    // needed another try costs no row; one that fell behind further does not hurry to catch up.
    d.slotMs = std::max(d.slotMs + intervalMs, clock.elapsed());
    d.dueMs = d.slotMs;
    emit reading(index, *taken, time);
}

void LinePoller::fail(int index, const QString &why)
{
    Device &d = devices[std::size_t(index)];
    d.dueMs = clock.elapsed() + d.retryMs;
    d.retryMs = std::clamp(2 * d.retryMs, firstRetryMs, longestRetryMs);
    if (!std::exchange(d.reported, true))
        emit lost(index, why);
}
