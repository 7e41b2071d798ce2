#include "fulldisk.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace FullDisk {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return;
    // Past the limit the kernel also sends SIGXFSZ, which would end the process.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (active)
        setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

SmallTmpfs::SmallTmpfs(int kilobytes)
{
    if (geteuid() != 0) {
        why = "mounting a tmpfs needs root";
        return;
    }
    const QByteArray options = QString("size=%1k,mode=0700").arg(kilobytes).toLatin1();
    mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted)
        why = QString("mount -t tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallTmpfs::~SmallTmpfs()
{
    if (mounted)
        ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

} // namespace FullDisk
