#include "device/requests.h"

#include "line/diagnostics.h"
#include "line/frame.h"
#include "line/frametext.h"
#include "model/constant.h"

QString RequestFailure::text() const
{
    const QString why = FrameText::reply(request, reply.bytes, reply.verdict);
    return FrameText::request(request) + ": " + (why.isEmpty() ? FrameText::verdict(reply.verdict) : why);
}

bool RequestFailure::refusedAsLocked() const
{
    return reply.verdict == Frame::Verdict::Exception && reply.bytes.size() > 2 &&
           quint8(reply.bytes.at(2)) == Frame::illegalFunction;
}

QString RequestFailure::refusal() const
{
    if (reply.verdict != Frame::Verdict::Exception || reply.bytes.size() < 3)
        return text();
    return refusedAsLocked() ? QString("locked") : Frame::exceptionName(quint8(reply.bytes.at(2)));
}

Requests::Requests(ModbusLine &line, int id, const RequestTimings &timings)
    : line(&line), deviceId(id), timings(timings)
{
}

std::optional<QByteArray> Requests::run(const QByteArray &request, const Timing &timing)
{
    for (;;) {
        Reply reply = line->transact(request, timing);
        if (reply.valid()) {
            answeredUntil.setRemainingTime(patienceMs);
            return reply.bytes;
        }
        // An exception is the device's answer, never sent again here; a line set to no retries
        // sends each request once, and one whose port went away is not asked in a busy loop.
        const bool answering = patienceMs > 0 && line->options().retries > 0 && !answeredUntil.hasExpired() &&
                               reply.verdict != Frame::Verdict::Exception && line->isOpen();
        failure = RequestFailure{request, std::move(reply)};
        if (!answering)
            return std::nullopt;
    }
}

std::optional<QVector<quint16>> Requests::words(int reg, int count)
{
    const auto reply = run(Frame::readRequest(deviceId, reg, count), timings.words);
    return reply ? Values::words(*reply, count) : std::nullopt;
}

std::optional<quint16> Requests::word(int reg)
{
    const auto one = words(reg, 1);
    return one ? std::optional<quint16>(one->first()) : std::nullopt;
}

std::optional<QVector<float>> Requests::floats(int reg, int count, Values::WordOrder order)
{
    const auto reply = run(Frame::floatReadRequest(deviceId, reg, count), timings.floats);
    QVector<float> values;
    for (int j = 0; reply && j < count; ++j) {
        const auto value = Values::floatAt(*reply, j, order);
        if (!value)
            break;
        values.append(*value);
    }
    if (!reply || values.size() < count) {
        diagnostic("readFloat Error");
        return std::nullopt;
    }
    return values;
}

std::optional<QString> Requests::text(int reg)
{
    const auto reply = run(Frame::readRequest(deviceId, reg, textWords), timings.words);
    return reply ? Values::text(*reply) : std::nullopt;
}

bool Requests::write(const QByteArray &request, const Timing &timing)
{
    if (run(request, timing))
        return true;
    if (!accessCode || !failure->refusedAsLocked())
        return false;
    const RequestFailure refused = *failure;
    if (!unlock(*accessCode)) {
        failure = refused;
        return false;
    }
    return run(request, timing).has_value();
}

bool Requests::writeWord(int reg, quint16 value)
{
    return write(Frame::writeSingleRequest(deviceId, reg, value), timings.single);
}

bool Requests::writeBlock(int reg, const QVector<quint16> &words)
{
    return write(Frame::writeMultipleRequest(deviceId, reg, words), timings.block);
}

bool Requests::unlock(quint16 code)
{
    return run(Frame::writeMultipleRequest(deviceId, Constant::mainFunction, {Constant::unlockCommand, code}),
               timings.block)
        .has_value();
}
