#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Syncs files to the disk every few seconds on a thread of its own, so that a slow disk (a sync
// can take seconds while something else writes much) never holds up the line or the window.
// It syncs copies of the files' descriptors, which it owns: the files may be closed at any time.
// No call waits for a sync.
class BackgroundSync
{
public:
    explicit BackgroundSync(int intervalMs);
    // Syncs and closes the copies still held.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync &) = delete;
    BackgroundSync &operator=(const BackgroundSync &) = delete;

    // Syncs a copy of descriptor until release(); name is for the message should a sync fail.
    // The copy's number, -1 (with a failure to take) when it could not be made.
    int add(int descriptor, const QString &name);
    // Syncs the copy once more, at once on the thread, and closes it.
    void release(int copy);
    // "name: reason" of each sync that failed since the last call; a file that failed is no
    // longer synced.
    QStringList takeFailures();

private:
    void run();

    const int intervalMs;
    std::mutex mutex;
    std::condition_variable wake;
    std::map<int, QString> files;    // synced every interval
    std::map<int, QString> released; // synced once more, then closed
    QStringList failures;
    bool stopping = false;
    std::thread thread;
};
