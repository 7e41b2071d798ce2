#include "files/appendfile.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool fail(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

QString AppendFile::freePath(const QString &folder, const QString &base)
{
    const QDir dir(folder);
    QString path = dir.filePath(base + ".csv");
    for (int n = 2; QFile::exists(path) && n < 100; ++n)
        path = dir.filePath(QString("%1-%2.csv").arg(base).arg(n));
    return path;
}

AppendFile::~AppendFile()
{
    close(nullptr);
}

bool AppendFile::create(const QString &path, const QByteArray &head, QString *reason)
{
    close(nullptr);
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) ||
        file.write(head) != head.size()) {
        const QString why = file.errorString();
        const bool made = file.isOpen();
        file.close();
        if (made)
            QFile::remove(path);
        return fail(reason, why);
    }
    size = head.size();
    unsynced = true;
    return true;
}

bool AppendFile::append(const QByteArray &bytes, QString *reason)
{
    if (!file.isOpen())
        return fail(reason, "not open");
    unsynced = true;
    // Unbuffered: the bytes are in the operating system's hands once write returns.
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString why = errno != 0 ? systemError() : file.errorString();
        if (!file.resize(size))
            return fail(reason, why + "; the file's last piece is cut short");
        return fail(reason, why);
    }
    size += bytes.size();
    return true;
}

bool AppendFile::sync(QString *reason)
{
    if (!file.isOpen() || !unsynced)
        return true;
    if (::fdatasync(file.handle()) != 0)
        return fail(reason, systemError());
    unsynced = false;
    return true;
}

bool AppendFile::close(QString *reason)
{
    const bool synced = sync(reason);
    file.close();
    return synced;
}
