#include "line/linetap.h"

#include <atomic>
#include <mutex>

namespace LineTap {

namespace {

std::atomic<Observer *> current{nullptr};
// Held while the observer is called and while it is replaced, so that a replaced observer is
// never called afterwards; also guards the sequence.
std::mutex callMutex;
quint64 sequence = 0;

} // namespace

void setObserver(Observer *observer)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    current.store(observer);
}

void removeObserver(Observer *observer)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    Observer *expected = observer;
    current.compare_exchange_strong(expected, nullptr);
}

bool observed()
{
    return current.load(std::memory_order_relaxed) != nullptr;
}

void report(Exchange exchange)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    Observer *observer = current.load();
    if (!observer)
        return;
    exchange.sequence = ++sequence;
    observer->exchanged(exchange);
}

quint64 lastSequence()
{
    const std::lock_guard<std::mutex> lock(callMutex);
    return sequence;
}

} // namespace LineTap
