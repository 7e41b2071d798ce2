#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/resource.h>

// Writes that fail as on a full disk, for the tests of what the program writes to files.
namespace FullDisk {

// While it lives, no file of this process may grow beyond bytes: a write past that fails with
// EFBIG ("File too large"), as a quota would. Needs no root. It holds for every thread.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return active; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    bool active = false;
};

// A tmpfs of a few kilobytes mounted on a temporary directory, which fills up as a disk does
// (ENOSPC, "No space left on device"). Mounting needs root; without it isMounted() is false and
// reason() says why.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(int kilobytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool isMounted() const { return mounted; }
    QString reason() const { return why; }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    bool mounted = false;
    QString why;
};

} // namespace FullDisk
