#include "scriptedpeer.h"

#include "frame.h"

#include <QThread>

namespace {

// Length of a request frame from its first bytes; 0 while unknown.
int requestLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    if (quint8(bytes.at(1)) == 16)
        return bytes.size() < 7 ? 0 : 9 + quint8(bytes.at(6));
    return 8;
}

} // namespace

ScriptedPeer::ScriptedPeer(Script script) : script(std::move(script)), worker([this] { loop(); })
{
}

ScriptedPeer::~ScriptedPeer()
{
    running = false;
    worker.join();
}

QList<QByteArray> ScriptedPeer::requests() const
{
    QMutexLocker lock(&mutex);
    return received;
}

QByteArray ScriptedPeer::withCrc(QByteArray frame)
{
    Frame::appendCrc(frame);
    return frame;
}

QByteArray ScriptedPeer::readReply(int id, const QByteArray &data)
{
    QByteArray frame;
    frame.append(char(id));
    frame.append(char(3));
    frame.append(char(data.size()));
    frame.append(data);
    return withCrc(frame);
}

void ScriptedPeer::loop()
{
    QByteArray pending;
    while (running) {
        pending.append(pty.read(20));
        const int length = requestLength(pending);
        if (length == 0 || pending.size() < length)
            continue;
        const QByteArray request = pending.left(length);
        pending.remove(0, length);
        {
            QMutexLocker lock(&mutex);
            received.append(request);
        }
        for (const Piece &piece : script(request)) {
            QThread::msleep(unsigned(piece.delayMs));
            pty.write(piece.bytes);
        }
    }
}
