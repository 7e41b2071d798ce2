#include "line/modbusline.h"

#include "line/charactertime.h"
#include "line/mbap.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>

namespace {

// The longest frame, an MBAP ADU (an RTU frame takes at most 256 bytes); what comes beyond it
// is counted as dropped, not kept.
constexpr int keptBytes = Mbap::headerLength + Mbap::maxPduLength;
// The transactions without a reply whose late replies are still told apart from a wrong one.
constexpr int unansweredKept = 8;
// How long bytes between transactions are drained past the late window before the request goes
// out anyway: a talker that never stops costs each request this much, no more.
constexpr int maxDrainMs = 100;
// A reply that has begun and then pauses longer than this beyond the time its rest takes on the
// line is broken (brokenReplyGapMs): a USB adapter holds bytes back for its latency timer (16 ms
// on an FTDI), and an adapter, a server of a remote line or a slow device may hand the rest over
// in one piece once it is all in; both come sooner, with room for a busy host. Its rest is not
// waited for until the request's deadline, and whatever still comes is drained as late.
constexpr int replyPauseFloorMs = 35;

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

void ModbusLine::setFraming(Framing framing)
{
    this->framing = framing;
}

int ModbusLine::restMicroseconds() const
{
    const int silenceUs = framing == Framing::Mbap ? 0 : CharacterTime::silenceMicroseconds(bytes.baudRate());
    return std::max(silenceUs, options().pauseMs * 1000);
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
                          stray, late ? Frame::Verdict::LateReply : Frame::Verdict::Noise, -1, 0, framing});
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

int ModbusLine::brokenReplyGapMs(const QByteArray &request) const
{
    const int rest = std::max(0, Frame::expectedReplyLength(request) - int(received.size()));
    // The device's frame may have two stop bits whatever the master's.
    return replyPauseFloorMs +
           CharacterTime::lineMs(rest, CharacterTime::bitsPerCharacter(bytes.parity(), 2), bytes.baudRate());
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
    const QByteArray sent = framing == Framing::Mbap ? Mbap::fromRtu(++transaction, request) : request;
    lateBytes.clear();
    const Outcome outcome = exchange(request, sent, timing);
    const bool silent = outcome.verdict == Frame::Verdict::NoReply || outcome.verdict == Frame::Verdict::Incomplete;
    if (silent && framing == Framing::Mbap) {
        // Its reply may still come, numbered: told apart from a wrong one by its transaction.
        unanswered.append(transaction);
        if (unanswered.size() > unansweredKept)
            unanswered.removeFirst();
    }
    if (silent && !timing.probe) {
        // A reply may still be on its way: it is waited out before the next request, so that it
        // is never taken for that one's. Of one that began, only its broken tail may still come,
        // within the gap after its last byte, which the exchange has mostly listened through.
        if (received.isEmpty()) {
            lateWindow.start();
            lateWindowMs = timing.sleepMs + timing.dataWaitMs;
        } else {
            lateWindow = lastByte;
            lateWindowMs = brokenReplyGapMs(request);
        }
    }
    if (tapped && !lateBytes.isEmpty())
        reportTo->report({0, sentMs, bytes.name(), bytes.baudRate(), bytes.parity(), bytes.stopBits(), QByteArray(),
                          lateBytes, Frame::Verdict::LateReply, -1, 0, framing});
    if (tapped)
        reportTo->report({0, sentMs, bytes.name(), bytes.baudRate(), bytes.parity(), bytes.stopBits(), sent, received,
                          outcome.verdict, outcome.roundTripUs, retry, framing});
    return {outcome.verdict, receivedAsRtu()};
}

QByteArray ModbusLine::receivedAsRtu() const
{
    const QByteArray rtu = framing == Framing::Mbap ? Mbap::rtuOf(received) : QByteArray();
    return rtu.isEmpty() ? received : rtu;
}

std::optional<Frame::Verdict> ModbusLine::judge(const QByteArray &request, const QByteArray &sent)
{
    std::optional<Frame::Verdict> verdict;
    if (framing == Framing::Mbap) {
        verdict = Mbap::judgeReply(sent, received, unanswered, lateBytes);
    } else {
        switch (Frame::judgeReply(request, received)) {
        case Frame::ReplyState::Incomplete:
            return std::nullopt;
        case Frame::ReplyState::Valid:
            return Frame::Verdict::Valid;
        case Frame::ReplyState::Exception:
            verdict = Frame::Verdict::Exception;
            break;
        case Frame::ReplyState::Invalid:
            return Frame::verdictOf(request, received);
        }
    }
    if (verdict != Frame::Verdict::Exception)
        return verdict;
    return Frame::exceptionVerdict(Frame::exceptionCode(request, receivedAsRtu()));
}

Frame::Verdict ModbusLine::judgeCutShort(const QByteArray &request) const
{
    if (framing == Framing::Rtu)
        return Frame::verdictOf(request, received);
    return received.isEmpty() ? Frame::Verdict::NoReply : Frame::Verdict::Incomplete;
}

ModbusLine::Outcome ModbusLine::exchange(const QByteArray &request, const QByteArray &sent, const Timing &timing)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = timing.totalMs();
    bytes.write(sent);
    bytes.waitForWritten(timing.writeWaitMs);

    qint64 roundTripUs = -1;
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        // Past the deadline, still take in what has already arrived: a reply that came in time
        // is not lost because this thread was held up. Also flushes what is left of the request
        // when the write wait ran out.
        const qint64 wait = received.isEmpty() ? left : std::min<qint64>(left, brokenReplyGapMs(request));
        if (!bytes.waitForReadyRead(int(std::max<qint64>(wait, 0))) && bytes.bytesAvailable() == 0)
            break;
        receiveData();
        const std::optional<Frame::Verdict> verdict = judge(request, sent);
        if (!received.isEmpty())
            roundTripUs = clock.nsecsElapsed() / 1000;
        if (!verdict)
            continue;
        // A refused reply's tail must not be taken for the start of the next one; a whole
        // answer, an exception or a gateway's among them, has none.
        if (*verdict != Frame::Verdict::Valid && *verdict != Frame::Verdict::Exception && !Frame::isNoReply(*verdict))
            drainUntilQuiet(deadline, clock);
        return {*verdict, roundTripUs};
    }
    return {judgeCutShort(request), roundTripUs};
}
