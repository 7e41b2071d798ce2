#include "checkedfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The system's reason for the last failed call; QFileDevice's own text says "Unknown error" after
// a failed flush.
QString reasonFor(const QFileDevice &file)
{
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
}

} // namespace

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
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return fail(reasonFor(file));
    return true;
}

bool CheckedFile::commit()
{
    if (failed)
        return false;
    if (!file.isOpen())
        return fail("not open");
    errno = 0;
    if (!file.flush())
        return fail(reasonFor(file));
    // Some file systems (NFS, a quota) report a full disk only when the data is synced.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    errno = 0;
    if (!file.commit())
        return fail(reasonFor(file));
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
