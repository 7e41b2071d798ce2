#include "modbus.h"

#include "constant.h"
#include "floatreply.h"
#include "frame.h"
#include "linesettings.h"
#include "values.h"

namespace {
constexpr int textWords = 8;
} // namespace

Modbus::Modbus(quint16 accessCode, QObject *parent)
    : QObject(parent), transaction(serialConnect), accessCode(accessCode)
{
}

bool Modbus::openSerial(const ConnectInfo &info)
{
    if (!LineSettings::isValid(info))
        return false;
    LineSettings::apply(serialConnect, info);
    return serialConnect.open(QIODevice::ReadWrite);
}

void Modbus::closeSerial()
{
    serialConnect.close();
}

std::optional<QByteArray> Modbus::read(int id, int reg, int count)
{
    return transaction.run(Frame::readRequest(id, reg, count), timings.word);
}

bool Modbus::multipleWrite(int id, int reg, int count, const QVector<quint16> &data)
{
    return transaction.run(Frame::writeMultipleRequest(id, reg, data.mid(0, count)), timings.word).has_value();
}

void Modbus::getCRC(QByteArray &message)
{
    Frame::appendCrc(message);
}

bool Modbus::unlock(int id)
{
    return multipleWrite(id, Constant::mainFunction, 2, {Constant::unlockCommand, accessCode});
}

std::optional<QString> Modbus::readString(int id, int reg)
{
    const auto reply = read(id, reg, textWords);
    return reply ? Values::text(*reply) : std::nullopt;
}

std::optional<QVector<quint16>> Modbus::readInt(int id, int reg, int count)
{
    const auto reply = read(id, reg, count);
    return reply ? Values::words(*reply, count) : std::nullopt;
}

bool Modbus::readFloat(int id, int reg, int count, QVector<double> &buffer, bool swap)
{
    const auto reply = transaction.run(Frame::floatReadRequest(id, reg, count), timings.floats);
    return decodeFloatReply(reply, count, swap ? Values::WordOrder::CDAB : Values::WordOrder::ABCD, buffer);
}

void Modbus::setTimings(const Timings &t)
{
    timings = t;
}
