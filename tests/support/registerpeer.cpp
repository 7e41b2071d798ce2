#include "registerpeer.h"

#include "line/frame.h"
#include "words.h"

RegisterPeer::RegisterPeer(int id, const RegisterMap &map)
    : id(id), map(map), peer([this](const QByteArray &request) { return answer(request); })
{
    clock.start();
}

ConnectInfo RegisterPeer::info(int baudRateIndex, int dataFrameIndex) const
{
    return ConnectInfo{id, port(), baudRateIndex, dataFrameIndex};
}

void RegisterPeer::setWords(int reg, const QVector<quint16> &words)
{
    QMutexLocker lock(&mutex);
    map.setBlock(reg, words);
}

void RegisterPeer::setFloats(int reg, const QList<float> &values, Values::WordOrder order)
{
    QVector<quint16> words;
    for (float v : values)
        words += Values::floatToWords(v, order);
    setWords(reg, words);
}

void RegisterPeer::refuse(int reg)
{
    QMutexLocker lock(&mutex);
    refused.insert(reg);
}

void RegisterPeer::silence(int reg)
{
    QMutexLocker lock(&mutex);
    silent.insert(reg);
}

void RegisterPeer::silenceRequests(int n, int count)
{
    QMutexLocker lock(&mutex);
    silentFrom = n;
    silentCount = count;
}

QList<RegisterPeer::Arrival> RegisterPeer::log() const
{
    QMutexLocker lock(&mutex);
    return arrivals;
}

QList<QByteArray> RegisterPeer::requests() const
{
    QList<QByteArray> result;
    for (const Arrival &a : log())
        result << a.request;
    return result;
}

QList<ScriptedPeer::Piece> RegisterPeer::answer(const QByteArray &request)
{
    QMutexLocker lock(&mutex);
    arrivals.append({clock.elapsed(), request});
    const int reg = Words::registerOf(request);
    const quint8 function = quint8(request.at(1));
    if ((arrivals.size() >= silentFrom && arrivals.size() < silentFrom + silentCount) || quint8(request.at(0)) != id ||
        silent.contains(reg))
        return {};
    const int count = function == Frame::writeSingle ? 1 : Words::at(request, 4);
    if (refused.contains(reg) || !RegisterMap::covers(reg, count))
        return {{0, ScriptedPeer::withCrc(request.left(1) + char(function | Frame::exceptionBit) +
                                          char(Frame::illegalDataAddress))}};
    QByteArray reply = request.left(2);
    if (function == Frame::readHolding) {
        reply.append(char(2 * count));
        for (quint16 word : map.block(reg, count))
            reply.append(char(word >> 8)).append(char(word & 0xFF));
    } else {
        const int first = function == Frame::writeSingle ? 4 : 7;
        for (int k = 0; k < count; ++k)
            map.setWord(reg + 2 * k, quint16(Words::at(request, first + 2 * k)));
        reply = request.left(6);
    }
    return {{0, ScriptedPeer::withCrc(reply)}};
}
