#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Syncs files to the disk every few seconds on a thread of its own, so that a slow disk (a sync
// can take a second while something else writes much) never holds up the line. The files are
// given by their descriptors, which stay open from add() until after remove().
class BackgroundSync
{
public:
    explicit BackgroundSync(int intervalMs);
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync &) = delete;
    BackgroundSync &operator=(const BackgroundSync &) = delete;

    // name: for the message should a sync fail.
    void add(int descriptor, const QString &name);
    // Once this returns, the descriptor is not synced any more and may be closed; waits for a
    // sync of the files in progress.
    void remove(int descriptor);
    // "name: reason" of each sync that failed since the last call; a file that failed is no
    // longer synced.
    QStringList takeFailures();

private:
    void run();

    const int intervalMs;
    std::mutex mutex;
    std::condition_variable wake;
    std::map<int, QString> files;
    QStringList failures;
    bool stopping = false;
    std::thread thread;
};
