#include "files/backgroundsync.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

BackgroundSync::BackgroundSync(int intervalMs) : intervalMs(intervalMs), thread([this] { run(); }) {}

BackgroundSync::~BackgroundSync()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

int BackgroundSync::add(int descriptor, const QString &name)
{
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    std::lock_guard<std::mutex> lock(mutex);
    if (copy < 0)
        failures << name + ": " + systemError();
    else
        files[copy] = name;
    return copy;
}

void BackgroundSync::release(int copy)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto file = files.find(copy);
        if (file == files.end())
            return;
        released.insert(*file);
        files.erase(file);
    }
    wake.notify_all();
}

QStringList BackgroundSync::takeFailures()
{
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failures, QStringList());
}

void BackgroundSync::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex);
    auto next = Clock::now() + std::chrono::milliseconds(intervalMs);
    for (;;) {
        wake.wait_until(lock, next, [this] { return stopping || !released.empty(); });
        const bool last = stopping;
        if (last)
            released.merge(files);
        const bool due = Clock::now() >= next;
        const std::map<int, QString> round = due ? files : std::map<int, QString>();
        const std::map<int, QString> closing = std::exchange(released, {});
        if (due)
            next = Clock::now() + std::chrono::milliseconds(intervalMs);
        // The syncs without the lock: a slow one holds up no caller. The copies are this
        // thread's to close, so none goes while it is synced.
        lock.unlock();
        QStringList failed;
        std::vector<int> failedCopies;
        for (const auto &[copy, name] : round)
            if (::fdatasync(copy) != 0) {
                failed << name + ": " + systemError();
                failedCopies.push_back(copy);
            }
        for (const auto &[copy, name] : closing) {
            if (::fdatasync(copy) != 0)
                failed << name + ": " + systemError();
            ::close(copy);
        }
        lock.lock();
        failures << failed;
        // Unless released meanwhile, which closes it.
        for (const int copy : failedCopies)
            if (files.erase(copy) > 0)
                ::close(copy);
        if (last)
            return;
    }
}
