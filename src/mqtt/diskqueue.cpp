#include "diskqueue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A message file: one header line, "ruvi-queue 1 TOPICBYTES PAYLOADBYTES MD5HEX", then the
// topic and the payload as they are. Names are the sequence number in 20 digits, so that they
// sort as the numbers do.
const QByteArray magic = "ruvi-queue";
const QByteArray version = "1";
const QString messageSuffix = ".msg";
const QString unfinishedSuffix = ".tmp";
const QString damagedSuffix = ".damaged";
constexpr int sequenceDigits = 20;

QByteArray checksum(const QByteArray &topic, const QByteArray &payload)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(topic);
    hash.addData(payload);
    return hash.result().toHex();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncDirectory(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeSynced(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

// The sequence number of a file name with that suffix, or 0.
quint64 sequenceOf(const QString &name, const QString &suffix)
{
    if (!name.endsWith(suffix) || name.size() != sequenceDigits + suffix.size())
        return 0;
    const QString digits = name.left(sequenceDigits);
    if (!std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return 0;
    return digits.toULongLong();
}

} // namespace

DiskQueue::DiskQueue(const QString &directory, int limit) : path(directory), maxMessages(std::max(1, limit)) {}

bool DiskQueue::open(QString *error)
{
    if (!QDir().mkpath(path)) {
        *error = QString("queue directory %1: cannot create it").arg(path);
        return false;
    }
    lock = std::make_unique<QLockFile>(QDir(path).filePath("lock"));
    // A live owner keeps its lock however long it runs; only a dead one's lock is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        lock->getLockInfo(&pid, &host, &application);
        *error = lock->error() == QLockFile::LockFailedError
                     ? QString("queue directory %1 is in use by process %2").arg(path).arg(pid)
                     : QString("queue directory %1: cannot take its lock").arg(path);
        lock.reset();
        return false;
    }

    QDir dir(path);
    std::vector<quint64> found;
    quint64 last = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (sequenceOf(name, unfinishedSuffix)) {
            // Written but never renamed: append() had not returned, the message was not queued.
            dir.remove(name);
        } else if (const quint64 sequence = sequenceOf(name, messageSuffix)) {
            found.push_back(sequence);
            last = std::max(last, sequence);
        } else if (name.endsWith(damagedSuffix)) {
            last = std::max(last, sequenceOf(name.chopped(damagedSuffix.size()), messageSuffix));
        }
    }
    std::sort(found.begin(), found.end());
    waiting.assign(found.cbegin(), found.cend());
    handedOut.clear();
    nextSequence = last + 1;
    droppedCount = 0;
    return true;
}

QString DiskQueue::fileName(quint64 sequence) const
{
    return QDir(path).filePath(QString::number(sequence).rightJustified(sequenceDigits, '0') + messageSuffix);
}

std::optional<quint64> DiskQueue::append(const QByteArray &topic, const QByteArray &payload, QString *error)
{
    if (size() >= maxMessages && waiting.empty()) {
        ++droppedCount;
        *error =
            QString("the queue is full (%1 messages), all of them being sent: a message was dropped").arg(maxMessages);
        return std::nullopt;
    }
    const quint64 sequence = nextSequence++;
    const QString name = fileName(sequence);
    const QString unfinished = name.chopped(messageSuffix.size()) + unfinishedSuffix;
    const QByteArray header = magic + ' ' + version + ' ' + QByteArray::number(topic.size()) + ' ' +
                              QByteArray::number(payload.size()) + ' ' + checksum(topic, payload) + '\n';
    QString why;
    if (!writeSynced(unfinished, header + topic + payload, &why) || !QFile::rename(unfinished, name) ||
        !syncDirectory(path)) {
        QFile::remove(unfinished);
        *error =
            QString("queue directory %1: cannot store a message: %2").arg(path, why.isEmpty() ? systemError() : why);
        return std::nullopt;
    }
    // Stored first, dropped after: a failed write costs no older message.
    if (size() >= maxMessages) {
        QFile::remove(fileName(waiting.front()));
        waiting.pop_front();
        ++droppedCount;
    }
    waiting.push_back(sequence);
    return sequence;
}

std::optional<DiskQueue::Message> DiskQueue::read(quint64 sequence, QString *problem) const
{
    const QString name = fileName(sequence);
    const auto damaged = [&](const QString &why) {
        *problem = QString("queue message %1 is damaged (%2): put aside as %3").arg(name, why, name + damagedSuffix);
        return std::nullopt;
    };
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return damaged(file.errorString());
    const QByteArray bytes = file.readAll();
    const int headerEnd = bytes.indexOf('\n');
    if (headerEnd < 0)
        return damaged("no header");
    const QList<QByteArray> fields = bytes.left(headerEnd).split(' ');
    bool topicOk = false;
    bool payloadOk = false;
    const int topicSize = fields.size() == 5 ? fields.at(2).toInt(&topicOk) : 0;
    const int payloadSize = fields.size() == 5 ? fields.at(3).toInt(&payloadOk) : 0;
    if (fields.size() != 5 || fields.at(0) != magic || fields.at(1) != version || !topicOk || !payloadOk ||
        topicSize < 0 || payloadSize < 0)
        return damaged("bad header");
    const QByteArray body = bytes.mid(headerEnd + 1);
    if (body.size() != qint64(topicSize) + payloadSize)
        return damaged(
            QString("%1 bytes where the header says %2").arg(body.size()).arg(qint64(topicSize) + payloadSize));
    Message message{sequence, body.left(topicSize), body.mid(topicSize)};
    if (checksum(message.topic, message.payload) != fields.at(4))
        return damaged("checksum");
    return message;
}

void DiskQueue::setAside(quint64 sequence)
{
    const QString name = fileName(sequence);
    QFile::rename(name, name + damagedSuffix);
}

std::optional<DiskQueue::Message> DiskQueue::takeNext(QStringList *problems)
{
    while (!waiting.empty()) {
        const quint64 sequence = waiting.front();
        waiting.pop_front();
        QString problem;
        if (auto message = read(sequence, &problem)) {
            handedOut.insert(sequence);
            return message;
        }
        problems->append(problem);
        setAside(sequence);
    }
    return std::nullopt;
}

void DiskQueue::putBack(quint64 sequence)
{
    if (handedOut.erase(sequence) == 0)
        return;
    waiting.insert(std::lower_bound(waiting.begin(), waiting.end(), sequence), sequence);
}

bool DiskQueue::remove(quint64 sequence, QString *error)
{
    handedOut.erase(sequence);
    const auto at = std::find(waiting.begin(), waiting.end(), sequence);
    if (at != waiting.end())
        waiting.erase(at);
    QFile file(fileName(sequence));
    if (!file.remove() && file.exists()) {
        *error = QString("queue message %1: cannot delete it: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}
