#include "scriptedpeer.h"

#include "line/frame.h"

#include <QThread>

ScriptedPeer::ScriptedPeer(Script script) : script(std::move(script))
{
    QString error;
    if (!pty.open(&error))
        qFatal("%s", qPrintable(error));
    worker = std::thread([this] { loop(); });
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
        const int length = Frame::requestLength(pending);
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
