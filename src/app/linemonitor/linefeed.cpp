#include "linefeed.h"

#include <QTimer>

LineFeed::LineFeed(LineTap &tap, QObject *parent) : QObject(parent), tap(tap)
{
    qRegisterMetaType<QVector<LineTap::Exchange>>();
    tap.setObserver(this);
}

LineFeed::~LineFeed()
{
    tap.removeObserver(this);
}

void LineFeed::exchanged(const LineTap::Exchange &exchange)
{
    const std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(exchange);
    if (pending.size() > size_t(pendingLimit))
        pending.pop_front();
    if (flushDue)
        return;
    flushDue = true;
    // The timer is started on the window's thread, whichever thread this is.
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(batchMs, this, &LineFeed::flush); }, Qt::QueuedConnection);
}

void LineFeed::flush()
{
    QVector<LineTap::Exchange> batch;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        batch.reserve(int(pending.size()));
        for (LineTap::Exchange &exchange : pending)
            batch.append(std::move(exchange));
        pending.clear();
        flushDue = false;
    }
    if (!batch.isEmpty())
        emit arrived(batch);
}
