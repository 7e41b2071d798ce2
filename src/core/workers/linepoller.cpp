#include "workers/linepoller.h"

#include "device/connectionsequence.h"
#include "device/failuretext.h"
#include "device/pagereads.h"
#include "device/rejoin.h"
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
    : QObject(parent), accessCode(accessCode), intervalMs(intervalMs)
{
    // Queued to the poller's thread, where its owner takes its signals.
    connect(&lineClient, &LineClient::lost, this, &LinePoller::portLost, Qt::QueuedConnection);
    connect(&lineClient, &LineClient::back, this, &LinePoller::portBack, Qt::QueuedConnection);
    // A device may have been power-cycled with its line, or another put in its place.
    connect(
        &lineClient, &LineClient::back, this,
        [this] {
            for (Device &d : devices)
                d.rejoin = d.model.has_value();
        },
        Qt::QueuedConnection);
    for (ConnectInfo info : infos) {
        info.portName = portName;
        devices.push_back({info, std::nullopt, 0, 0, 0, 0, false, false, 0, false, {}});
    }
    tap.setObserver(&tally);
    lineClient.setTap(&tap);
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
    if (devices.empty() || !lineClient.run(devices.front().info, {}, error)) {
        if (devices.empty())
            *error = QString("no device to poll");
        return false;
    }
    lineOf = 0;
    return true;
}

void LinePoller::skip(const ConnectInfo &info, bool skipped)
{
    for (Device &d : devices)
        if (d.info.sameDevice(info) && d.skipped != skipped) {
            d.skipped = skipped;
            // Taken back, it may have been changed meanwhile: its connection sequence again.
            d.model.reset();
            d.dueMs = clock.elapsed();
        }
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
    job(devices.front().info.portName, lineClient);
}

int LinePoller::step()
{
    runJob();
    // Jobs that wait go on at once, between the turns that are due.
    const auto wait = [this](qint64 ms) { return jobs.empty() ? int(ms) : 0; };
    // The earliest due; of those due alike, the first: with no interval, each in turn.
    const auto next = std::min_element(devices.cbegin(), devices.cend(), [](const Device &a, const Device &b) {
        return std::pair(a.skipped, a.dueMs) < std::pair(b.skipped, b.dueMs);
    });
    if (next == devices.cend() || next->skipped)
        return wait(reopenIntervalMs);
    const int index = int(next - devices.cbegin());
    const qint64 waitMs = next->dueMs - clock.elapsed();
    if (waitMs > 0)
        return wait(waitMs);
    lineOf = index;
    const bool lost = next->model && (next->rejoin || clock.elapsed() - next->lastValidMs >= Rejoin::lostAfterMs);
    if (!(lost ? rejoinDevice(index) : next->model ? pollDevice(index) : connectDevice(index)))
        return wait(reopenIntervalMs);
    emit counted(index, devices.at(std::size_t(index)).counters);
    return 0;
}

void LinePoller::Tally::exchanged(const LineTap::Exchange &exchange)
{
    if (poller.lineOf >= 0)
        poller.devices[std::size_t(poller.lineOf)].counters.add(exchange.verdict, exchange.roundTripUs);
    if (LineTap *outer = poller.outerTap.load())
        outer->report(exchange);
}

bool LinePoller::connectDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    ConnectionSequence::Outcome outcome;
    if (!lineClient.run(d.info, [&](ModbusLine &line) {
            Requests requests(line, d.info.id, timings());
            outcome = ConnectionSequence::runOn(requests, accessCode);
        }))
        return false;
    if (outcome.failure != ConnectionSequence::Failure::None) {
        // A port that failed meanwhile is no fault of the device.
        if (lineClient.isUp())
            fail(index, connectionFailureText(outcome));
        return true;
    }
    d.model = outcome.device;
    d.retryMs = 0;
    d.reported = false;
    d.dueMs = clock.elapsed();
    d.slotMs = d.dueMs;
    d.lastValidMs = d.dueMs;
    d.shapeDueMs = d.dueMs + shapeCheckMs;
    emit connected(index, *d.model);
    return true;
}

bool LinePoller::rejoinDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    std::optional<Rejoin::Outcome> outcome;
    std::optional<RequestFailure> failure;
    if (!lineClient.run(d.info, [&](ModbusLine &line) {
            Requests requests(line, d.info.id, timings());
            outcome = Rejoin::check(requests, accessCode, d.model->info.serialNo);
            failure = requests.lastFailure();
        }))
        return false;
    switch (*outcome) {
    case Rejoin::Outcome::Same:
        d.rejoin = false;
        return pollDevice(index);
    case Rejoin::Outcome::Other:
        d.model.reset();
        d.rejoin = false;
        return connectDevice(index);
    case Rejoin::Outcome::NoAnswer:
        if (lineClient.isUp())
            fail(index, "does not answer: " + failureText(failure));
        break;
    }
    return true;
}

bool LinePoller::pollDevice(int index)
{
    Device &d = devices[std::size_t(index)];
    std::optional<LiveReading> taken;
    std::optional<RequestFailure> failure;
    if (!lineClient.run(d.info, [&](ModbusLine &line) {
            Requests requests(line, d.info.id, timings());
            if (patientPolls) {
                requests.setPatienceMs(Rejoin::lostAfterMs);
                requests.setAnsweredMsAgo(clock.elapsed() - d.lastValidMs);
            }
            taken = LivePoll::poll(requests, d.model->product.prodMode);
            failure = requests.lastFailure();
        }))
        return false;
    if (!taken) {
        if (lineClient.isUp())
            fail(index, "gave no reading: " + failureText(failure));
        return true;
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
    if (clock.elapsed() >= d.shapeDueMs)
        checkShape(d);
    return true;
}

void LinePoller::checkShape(Device &d)
{
    d.shapeDueMs = clock.elapsed() + shapeCheckMs;
    std::optional<quint16> mode;
    std::optional<quint16> unit;
    std::optional<PageReads::Channels> channels;
    lineClient.run(d.info, [&](ModbusLine &line) {
        Requests requests(line, d.info.id, timings());
        mode = requests.word(Constant::prodMode);
        unit = mode ? requests.word(Constant::phyUnit) : std::nullopt;
        channels = unit ? PageReads::channels(requests) : std::nullopt;
    });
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
