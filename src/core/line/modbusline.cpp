#include "line/modbusline.h"

#include "line/charactertime.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>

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

void ModbusLine::receiveData()
{
    const QByteArray in = bytes.readAll();
    if (in.isEmpty())
        return;
    received.append(in);
    lastByte.start();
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
    keepSilence();
    discardPending();

    LineTap *const reportTo = tap.load();
    const bool tapped = reportTo && reportTo->observed();
    const qint64 sentMs = tapped ? QDateTime::currentMSecsSinceEpoch() : 0;
    const Outcome outcome = exchange(request, timing);
    if (tapped)
        reportTo->report({0, sentMs, bytes.name(), bytes.baudRate(), bytes.parity(), bytes.stopBits(), request,
                          received, outcome.verdict, outcome.roundTripUs});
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
        if (!bytes.waitForReadyRead(int(std::max<qint64>(left, 0))) && bytes.bytesAvailable() == 0)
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
