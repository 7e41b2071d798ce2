#pragma once

#include "line/linetap.h"

#include <QObject>
#include <QVector>
#include <deque>
#include <mutex>

// A line tap's observer for the window's thread: gathers the exchanges of every thread and
// hands them on in batches, at most one per batchMs, by a queued call, so that a busy line
// cannot flood the event loop. It is the tap's observer for as long as it lives; the tap must
// outlive it.
class LineFeed : public QObject, public LineTap::Observer
{
    Q_OBJECT

public:
    static constexpr int batchMs = 100;
    // While the window's thread is held up (the connection sequence blocks it), no more than
    // this many wait; the oldest go first.
    static constexpr int pendingLimit = 10000;

    explicit LineFeed(LineTap &tap, QObject *parent = nullptr);
    ~LineFeed() override;

    // From any thread.
    void exchanged(const LineTap::Exchange &exchange) override;

public slots:
    // Hands on what has gathered, at once.
    void flush();

signals:
    void arrived(const QVector<LineTap::Exchange> &batch);

private:
    LineTap &tap;
    std::mutex mutex;
    std::deque<LineTap::Exchange> pending;
    bool flushDue = false;
};
