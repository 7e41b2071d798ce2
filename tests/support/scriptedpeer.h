#pragma once

#include "pseudoterminal.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <atomic>
#include <functional>
#include <thread>

// A device played by a script on a pseudo-terminal: for each complete request it receives, the
// script answers with pieces of bytes, each sent after its own delay. Records every request.
class ScriptedPeer
{
public:
    struct Piece
    {
        int delayMs;
        QByteArray bytes;
    };
    using Script = std::function<QList<Piece>(const QByteArray &request)>;

    explicit ScriptedPeer(Script script);
    ~ScriptedPeer();

    QString port() const { return pty.serialPath(); }
    QList<QByteArray> requests() const;
    // Writes bytes that nobody asked for, as a late reply would arrive.
    void inject(const QByteArray &bytes) { pty.write(bytes); }

    // A reply with its CRC appended.
    static QByteArray withCrc(QByteArray frame);
    // A function 3 reply from device id carrying data, CRC included.
    static QByteArray readReply(int id, const QByteArray &data);

private:
    void loop();

    PseudoTerminal pty;
    Script script;
    mutable QMutex mutex;
    QList<QByteArray> received;
    std::atomic<bool> running{true};
    std::thread worker;
};
