#include "workers/linepoller.h"

#include "device/connectionsequence.h"
#include "device/failuretext.h"
#include "device/pagereads.h"
#include "line/porterror.h"
#include "model/constant.h"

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
        devices.push_back({info, std::nullopt, 0, 0, 0, false, {}});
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
            up ? emit portBack() : emit portLost(line.openFailure());
        networkLost = !up;
        return up;
    }
    const PortWatch::State state = watch.check();
    if (state.change == PortWatch::Change::Lost)
        emit portLost(state.reason);
    else if (state.change == PortWatch::Change::Back)
        emit portBack();
    return state.up;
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
    if (next->model)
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
            fail(index, failureText(outcome.failure) + ": " + failureText(outcome.failedRequest));
        return;
    }
    d.model = outcome.device;
    d.retryMs = 0;
    d.reported = false;
    d.dueMs = clock.elapsed();
    d.shapeDueMs = d.dueMs + shapeCheckMs;
    emit connected(index, *d.model);
}

void LinePoller::pollDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    Requests requests = line.requests(d.info.id, timings());
    const auto taken = LivePoll::poll(requests, d.model->product.prodMode);
    if (!taken) {
        if (portUp()) {
            d.model.reset();
            fail(index, "gave no reading: " + failureText(requests.lastFailure()));
        }
        return;
    }
    const QDateTime time = QDateTime::currentDateTime();
    // The next poll an interval after this one was due; one that fell behind does not hurry to
    // catch up.
    d.dueMs = std::max(d.dueMs + intervalMs, clock.elapsed());
    emit reading(index, *taken, time);
    if (clock.elapsed() >= d.shapeDueMs)
        checkShape(d);
}

void LinePoller::checkShape(Device &d)
{
    d.shapeDueMs = clock.elapsed() + shapeCheckMs;
    Requests requests = line.requests(d.info.id, timings());
    const auto mode = requests.word(Constant::prodMode);
    const auto unit = mode ? requests.word(Constant::phyUnit) : std::nullopt;
    const auto channels = unit ? PageReads::channels(requests) : std::nullopt;
    // A device that did not answer is the next poll's to tell.
    if (!channels)
        return;
    if (*mode != d.model->identity.prodMode || *unit != d.model->configuration.unit ||
        channels->ch1Quantity != d.model->display.ch1Quantity || channels->ch2Quantity != d.model->display.ch2Quantity)
        d.model.reset();
}

void LinePoller::fail(int index, const QString &why)
{
    Device &d = devices[std::size_t(index)];
    d.dueMs = clock.elapsed() + d.retryMs;
    d.retryMs = std::clamp(2 * d.retryMs, firstRetryMs, longestRetryMs);
    if (!std::exchange(d.reported, true))
        emit lost(index, why);
}
