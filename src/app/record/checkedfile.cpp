#include "checkedfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

CheckedFile::CheckedFile(const QString &path) : file(path) {}

bool CheckedFile::fail(const QString &reason)
{
    if (!failed)
        message = QString("%1: %2").arg(file.fileName(), reason);
    failed = true;
    file.cancelWriting();
    return false;
}

bool CheckedFile::open()
{
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    return true;
}

bool CheckedFile::write(const QByteArray &bytes)
{
    if (failed)
        return false;
    if (!file.isOpen())
        return fail("not open");
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    return true;
}

bool CheckedFile::commit()
{
    if (failed)
        return false;
    if (!file.isOpen())
        return fail("not open");
    if (!file.flush())
        return fail(file.errorString());
    // Some file systems (NFS, a quota) report a full disk only when the data is synced.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool CheckedFile::writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    CheckedFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}
