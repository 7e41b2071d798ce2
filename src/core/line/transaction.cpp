#include "line/transaction.h"

#include "line/lineoptions.h"
#include "line/linetap.h"

#include <QDateTime>
#include <QSerialPort>
#include <QThread>
#include <algorithm>

Transaction::Transaction(QSerialPort &port) : port(port) {}

int Transaction::silenceMicroseconds(int baudRate)
{
    if (baudRate > 19200 || baudRate <= 0)
        return 1750;
    return int((35LL * 11 * 1000000 + 10LL * baudRate - 1) / (10LL * baudRate));
}

int Transaction::restMicroseconds(int baudRate)
{
    return std::max(silenceMicroseconds(baudRate), LineOptions::pauseMs() * 1000);
}

void Transaction::receiveData()
{
    const QByteArray bytes = port.readAll();
    if (bytes.isEmpty())
        return;
    received.append(bytes);
    lastByte.start();
}

void Transaction::keepSilence()
{
    if (!lastByte.isValid())
        return;
    const qint64 needed = restMicroseconds(port.baudRate());
    const qint64 elapsed = lastByte.nsecsElapsed() / 1000;
    if (elapsed < needed)
        QThread::usleep(unsigned(needed - elapsed));
}

void Transaction::discardPending()
{
    // Late bytes of an earlier reply must never be decoded as this one's.
    port.clear(QSerialPort::Input);
    port.readAll();
    received.clear();
}

void Transaction::drainUntilQuiet(qint64 deadlineMs, const QElapsedTimer &clock)
{
    const int quietMs = std::max(2, silenceMicroseconds(port.baudRate()) / 1000 + 1);
    while (clock.elapsed() < deadlineMs) {
        const int wait = int(std::min<qint64>(quietMs, deadlineMs - clock.elapsed()));
        if (!port.waitForReadyRead(wait))
            return;
        receiveData();
    }
}

std::optional<QByteArray> Transaction::run(const QByteArray &request, const Timing &timing)
{
    if (!port.isOpen())
        return std::nullopt;
    keepSilence();
    discardPending();

    const bool tapped = LineTap::observed();
    const qint64 sentMs = tapped ? QDateTime::currentMSecsSinceEpoch() : 0;
    const Outcome outcome = exchange(request, timing);
    if (tapped)
        LineTap::report({0, sentMs, port.portName(), port.baudRate(), port.parity(), port.stopBits(), request, received,
                         outcome.verdict, outcome.roundTripUs});
    if (outcome.verdict == Frame::Verdict::Valid)
        return received;
    return std::nullopt;
}

Transaction::Outcome Transaction::exchange(const QByteArray &request, const Timing &timing)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = timing.totalMs();
    port.write(request);
    port.waitForBytesWritten(timing.writeWaitMs);

    qint64 roundTripUs = -1;
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        // Past the deadline, still take in what has already arrived: a reply that came in time
        // is not lost because this thread was held up. Also flushes what is left of the request
        // when the write wait ran out.
        if (!port.waitForReadyRead(int(std::max<qint64>(left, 0))) && port.bytesAvailable() == 0)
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
