#include "device/requests.h"

#include "line/diagnostics.h"
#include "line/frame.h"
#include "model/constant.h"

Requests::Requests(Transaction &transaction, int id, const RequestTimings &timings)
    : transaction(&transaction), deviceId(id), timings(timings)
{
}

std::optional<QVector<quint16>> Requests::words(int reg, int count)
{
    const auto reply = transaction->run(Frame::readRequest(deviceId, reg, count), timings.words);
    return reply ? Values::words(*reply, count) : std::nullopt;
}

std::optional<quint16> Requests::word(int reg)
{
    const auto one = words(reg, 1);
    return one ? std::optional<quint16>(one->first()) : std::nullopt;
}

std::optional<QVector<float>> Requests::floats(int reg, int count, Values::WordOrder order)
{
    const auto reply = transaction->run(Frame::floatReadRequest(deviceId, reg, count), timings.floats);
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
    const auto reply = transaction->run(Frame::readRequest(deviceId, reg, textWords), timings.words);
    return reply ? Values::text(*reply) : std::nullopt;
}

bool Requests::writeWord(int reg, quint16 value)
{
    return transaction->run(Frame::writeSingleRequest(deviceId, reg, value), timings.single).has_value();
}

bool Requests::writeBlock(int reg, const QVector<quint16> &words)
{
    return transaction->run(Frame::writeMultipleRequest(deviceId, reg, words), timings.block).has_value();
}

bool Requests::unlock(quint16 accessCode)
{
    return writeBlock(Constant::mainFunction, {Constant::unlockCommand, accessCode});
}
