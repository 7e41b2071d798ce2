#include "journal.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString timeFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString lockPath(const QString &path)
{
    return path + ".lock";
}

// QLockFile says only that it could not make its file; making it here names the reason (a full
// disk, no permission) in the system's words, as the other file errors are.
QString whyNoLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return "its lock file cannot be made: " + QString::fromLocal8Bit(std::strerror(errno));
    const char content[64] = {};
    const bool written = ::write(fd, content, sizeof content) == ssize_t(sizeof content);
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(name.constData());
    return written ? QString("its lock file cannot be made") : "its lock file cannot be written: " + reason;
}

} // namespace

QString Journal::fileName(const Name &name)
{
    return QString("%1-id%2-%3.csv")
        .arg(QLocale::c().toString(name.start, timeFormat))
        .arg(name.id)
        .arg(RecordFormat::safeForFileName(name.serial));
}

std::optional<Journal::Name> Journal::parseName(const QString &fileName)
{
    static const QRegularExpression pattern(R"(^(\d{8}-\d{6})-id(\d{1,3})-(.+)\.csv$)");
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime start = QLocale::c().toDateTime(match.captured(1), timeFormat);
    if (!start.isValid())
        return std::nullopt;
    return Name{start, match.captured(2).toInt(), match.captured(3)};
}

Journal::~Journal()
{
    release();
}

bool Journal::fail(QString *error, const QString &reason)
{
    if (error)
        *error = QString("%1: %2").arg(filePath, reason);
    return false;
}

bool Journal::open(const QString &folder, const Name &name, QString *error)
{
    release();
    filePath = QDir(folder).filePath(fileName(name));
    if (!QDir().mkpath(folder))
        return fail(error, "the folder cannot be made");
    // Two connections to one device within a second: the second journal gets a number.
    QString base = fileName(name);
    base.chop(4);
    filePath = AppendFile::freePath(folder, base);
    QString why;
    lock = claim(filePath, &why);
    if (!lock)
        return fail(error, why);
    QString reason;
    if (!file.create(filePath, RecordFormat::header, &reason)) {
        lock.reset();
        return fail(error, reason);
    }
    return true;
}

bool Journal::append(qint64 msecs, double out1, double out2, QString *error)
{
    QByteArray line;
    rows.append(line, msecs, out1, out2);
    QString reason;
    return file.append(line, &reason) || fail(error, reason);
}

void Journal::close()
{
    file.closeUnsynced();
}

bool Journal::remove(QString *error)
{
    file.closeUnsynced();
    QFile journal(filePath);
    const bool removed = filePath.isEmpty() || !journal.exists() || journal.remove();
    if (!removed)
        fail(error, journal.errorString());
    // Should it stay, it is offered at the next start: nothing is lost.
    lock.reset();
    filePath.clear();
    return removed;
}

void Journal::release()
{
    close();
    lock.reset();
    filePath.clear();
}

QStringList Journal::listIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({"*.csv"}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

std::unique_ptr<QLockFile> Journal::claim(const QString &path, QString *why)
{
    auto claimed = std::make_unique<QLockFile>(lockPath(path));
    claimed->setStaleLockTime(0);
    if (claimed->tryLock(0))
        return claimed;
    if (why)
        *why = claimed->error() == QLockFile::LockFailedError ? QString("it is locked by another program")
                                                              : whyNoLock(lockPath(path));
    return nullptr;
}

std::optional<Journal::Contents> Journal::read(const QString &path, QString *error)
{
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("%1: %2").arg(path, journal.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = journal.readAll();
    if (journal.error() != QFileDevice::NoError) {
        if (error)
            *error = QString("%1: %2").arg(path, journal.errorString());
        return std::nullopt;
    }
    Contents contents;
    contents.text = RecordFormat::header;
    int from = 0;
    if (bytes.startsWith(RecordFormat::header))
        from = RecordFormat::header.size();
    while (from < bytes.size()) {
        const int newline = bytes.indexOf('\n', from);
        // What follows the last line end is a row cut mid-write.
        const int end = newline < 0 ? bytes.size() : newline + 1;
        const QByteArray line = bytes.mid(from, end - from);
        from = end;
        if (!RecordFormat::isRow(line)) {
            ++contents.leftOut;
            continue;
        }
        contents.text.append(line);
        if (contents.rows == 0)
            contents.firstTime = line.left(LocalClock::recordTimeLength);
        contents.lastTime = line.left(LocalClock::recordTimeLength);
        ++contents.rows;
    }
    return contents;
}
