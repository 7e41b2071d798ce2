#include "backgroundsync.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unistd.h>
#include <utility>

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

void BackgroundSync::add(int descriptor, const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    files[descriptor] = name;
}

void BackgroundSync::remove(int descriptor)
{
    std::lock_guard<std::mutex> lock(mutex);
    files.erase(descriptor);
}

QStringList BackgroundSync::takeFailures()
{
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failures, QStringList());
}

void BackgroundSync::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!wake.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return stopping; })) {
        // Held throughout, so that no descriptor is closed while it is synced.
        for (auto file = files.begin(); file != files.end();) {
            if (::fdatasync(file->first) == 0) {
                ++file;
                continue;
            }
            failures << file->second + ": " + QString::fromLocal8Bit(std::strerror(errno));
            file = files.erase(file);
        }
    }
}
