#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <set>

// The messages waiting for the broker, one file each in a directory of their own, so that they
// survive the program's end and go out in the order they came. A message is written and synced
// before append() returns and deleted only by remove(), once the broker has acknowledged it.
//
// When the queue holds its limit, append() drops the oldest message that is still waiting (not
// handed out for sending) to make room, and counts it; when every message is handed out, the
// new one is dropped instead. Files that cannot be read back (torn by a crash, damaged) are
// renamed to NAME.damaged, kept out of the queue and reported; they never stop the queue.
class DiskQueue
{
public:
    struct Message
    {
        quint64 sequence = 0;
        QByteArray topic;
        QByteArray payload;
    };

    DiskQueue(const QString &directory, int limit);

    // Creates the directory if need be, takes its lock (one queue per directory at a time),
    // removes writes a crash left unfinished and lists the messages already there.
    bool open(QString *error);

    // The sequence number of the message stored, or nothing, with the reason, when it could not
    // be stored (or was dropped since every message held is handed out).
    std::optional<quint64> append(const QByteArray &topic, const QByteArray &payload, QString *error);

    // The oldest waiting message, now handed out, or nothing when none waits. Damaged files met
    // on the way are put aside, each with a line in problems.
    std::optional<Message> takeNext(QStringList *problems);
    // A handed-out message waits again, before all that wait.
    void putBack(quint64 sequence);
    // Deletes a message for good; false, with the reason, when its file could not be removed.
    bool remove(quint64 sequence, QString *error);

    int size() const { return int(waiting.size() + handedOut.size()); }
    int waitingCount() const { return int(waiting.size()); }
    int limit() const { return maxMessages; }
    // Messages dropped because the queue was full, since open().
    qint64 dropped() const { return droppedCount; }
    QString directory() const { return path; }

private:
    QString fileName(quint64 sequence) const;
    std::optional<Message> read(quint64 sequence, QString *problem) const;
    void setAside(quint64 sequence);

    QString path;
    int maxMessages;
    std::unique_ptr<QLockFile> lock;
    std::deque<quint64> waiting;
    std::set<quint64> handedOut;
    quint64 nextSequence = 1;
    qint64 droppedCount = 0;
};
