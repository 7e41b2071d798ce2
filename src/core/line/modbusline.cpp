#include "line/modbusline.h"

#include "line/charactertime.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>

namespace {

// The longest Modbus RTU frame; what comes beyond it is counted as dropped, not kept.
constexpr int keptBytes = 256;
// How long bytes between transactions are drained past the late window before the request goes
// out anyway: a talker that never stops costs each request this much, no more.
constexpr int maxDrainMs = 100;
// A reply that has begun and then pauses this long is broken: what a USB adapter holds back (its
// latency timer, 16 ms on an FTDI) and a reply split by a slow device come sooner. Its rest is
// not waited for until the request's deadline, and whatever still comes is drained as late.
constexpr int brokenReplyGapMs = 50;

} // namespace

ModbusLine::ModbusLine(ByteLink &bytes) : bytes(bytes) {}

void ModbusLine::setOptions(const LineOptions &options)
{
    QMutexLocker lock(&optionsMutex);
    lineOptions = options.bounded();
}

LineOptions ModbusLine::options() const
{
    QMutexLocker lock(&optionsMutex);
    return lineOptions;
}

void ModbusLine::setTap(LineTap *tap)
{
    this->tap.store(tap);
}

int ModbusLine::restMicroseconds() const
{
    return std::max(CharacterTime::silenceMicroseconds(bytes.baudRate()), options().pauseMs * 1000);
}

void ModbusLine::keep(QByteArray &into, const QByteArray &in)
{
    into.append(in.left(std::max<qsizetype>(0, keptBytes - into.size())));
}

void ModbusLine::receiveData()
{
    const QByteArray in = bytes.readAll();
    if (in.isEmpty())
        return;
    keep(received, in);
    lastByte.start();
}

void ModbusLine::drainStray(LineTap *reportTo, bool tapped)
{
    const qint64 windowMs = lateWindow.isValid() ? std::max<qint64>(0, lateWindowMs - lateWindow.elapsed()) : 0;
    const bool late = lateWindow.isValid() && lateWindow.elapsed() < lateWindowMs + maxDrainMs;
    const int quietMs = std::max(2, CharacterTime::silenceMicroseconds(bytes.baudRate()) / 1000 + 1);
    QElapsedTimer clock;
    clock.start();
    const qint64 sentMs = tapped ? QDateTime::currentMSecsSinceEpoch() : 0;
    QByteArray stray;
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        const qint64 wait =
            std::clamp<qint64>(stray.isEmpty() ? windowMs - elapsed : quietMs, 0, windowMs + maxDrainMs - elapsed);
        if (!bytes.waitForReadyRead(int(wait)) && bytes.bytesAvailable() == 0)
            break;
        const QByteArray in = bytes.readAll();
        if (!in.isEmpty()) {
            keep(stray, in);
            lastByte.start();
        }
        if (clock.elapsed() >= windowMs + maxDrainMs)
            break;
    }
    lateWindow.invalidate();
    if (tapped && !stray.isEmpty())
        reportTo->report({0, sentMs, bytes.name(), bytes.baudRate(), bytes.parity(), bytes.stopBits(), QByteArray(),
                          stray, late ? Frame::Verdict::LateReply : Frame::Verdict::Noise, -1, 0});
}

void ModbusLine::keepSilence()
{
    if (!lastByte.isValid())
        return;
    const qint64 needed = restMicroseconds();
    const qint64 elapsed = lastByte.nsecsElapsed() / 1000;
    if (elapsed < needed)
        QThread::usleep(unsigned(needed - elapsed));
}

void ModbusLine::discardPending()
{
    // Late bytes of an earlier reply must never be decoded as this one's.
    bytes.discardInput();
    received.clear();
}

void ModbusLine::drainUntilQuiet(qint64 deadlineMs, const QElapsedTimer &clock)
{
    const int quietMs = std::max(2, CharacterTime::silenceMicroseconds(bytes.baudRate()) / 1000 + 1);
    while (clock.elapsed() < deadlineMs) {
        const int wait = int(std::min<qint64>(quietMs, deadlineMs - clock.elapsed()));
        if (!bytes.waitForReadyRead(wait))
            return;
        receiveData();
    }
}

Reply ModbusLine::transact(const QByteArray &request, const Timing &timing)
{
    if (!bytes.isOpen())
        return {};
    const LineOptions now = options();
    Timing waits = timing;
    if (now.replyTimeoutMs > 0 && !timing.probe)
        waits.sleepMs = now.replyTimeoutMs;
    const int retries = timing.probe ? 0 : now.retries;
    Reply reply;
    for (int retry = 0; retry <= retries; ++retry) {
        reply = attempt(request, waits, retry);
        if (reply.valid() || reply.verdict == Frame::Verdict::Exception)
            break;
    }
    return reply;
}

Reply ModbusLine::attempt(const QByteArray &request, const Timing &timing, int retry)
{
    LineTap *const reportTo = tap.load();
    const bool tapped = reportTo && reportTo->observed();
    drainStray(reportTo, tapped);
    keepSilence();
    discardPending();

    const qint64 sentMs = tapped ? QDateTime::currentMSecsSinceEpoch() : 0;
    const Outcome outcome = exchange(request, timing);
    if (!timing.probe &&
        (outcome.verdict == Frame::Verdict::NoReply || outcome.verdict == Frame::Verdict::Incomplete)) {
        // A reply may still be on its way: it is waited out before the next request, so that it
        // is never taken for that one's. Of one that began, only its broken tail may still come.
        lateWindow.start();
        lateWindowMs =
            outcome.verdict == Frame::Verdict::NoReply ? timing.sleepMs + timing.dataWaitMs : brokenReplyGapMs;
    }
    if (tapped)
        reportTo->report({0, sentMs, bytes.name(), bytes.baudRate(), bytes.parity(), bytes.stopBits(), request,
                          received, outcome.verdict, outcome.roundTripUs, retry});
    return {outcome.verdict, received};
}

ModbusLine::Outcome ModbusLine::exchange(const QByteArray &request, const Timing &timing)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = timing.totalMs();
    bytes.write(request);
    bytes.waitForWritten(timing.writeWaitMs);

    qint64 roundTripUs = -1;
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        // Past the deadline, still take in what has already arrived: a reply that came in time
        // is not lost because this thread was held up. Also flushes what is left of the request
        // when the write wait ran out.
        const qint64 wait = received.isEmpty() ? left : std::min<qint64>(left, brokenReplyGapMs);
        if (!bytes.waitForReadyRead(int(std::max<qint64>(wait, 0))) && bytes.bytesAvailable() == 0)
            break;
        receiveData();
        if (!received.isEmpty())
            roundTripUs = clock.nsecsElapsed() / 1000;
        switch (Frame::judgeReply(request, received)) {
        case Frame::ReplyState::Incomplete:
            continue;
        case Frame::ReplyState::Valid:
            return {Frame::Verdict::Valid, roundTripUs};
        case Frame::ReplyState::Exception:
            return {Frame::Verdict::Exception, roundTripUs};
        case Frame::ReplyState::Invalid: {
            const Frame::Verdict verdict = Frame::verdictOf(request, received);
            drainUntilQuiet(deadline, clock);
            return {verdict, roundTripUs};
        }
        }
    }
    return {Frame::verdictOf(request, received), roundTripUs};
}
