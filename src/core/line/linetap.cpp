#include "line/linetap.h"

#include "line/mbap.h"

QByteArray LineTap::Exchange::rtuRequest() const
{
    return framing == Framing::Mbap ? Mbap::rtuOf(request) : request;
}

QByteArray LineTap::Exchange::rtuReply() const
{
    return framing == Framing::Mbap ? Mbap::rtuOf(reply) : reply;
}

void LineTap::setObserver(Observer *observer)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    current.store(observer);
}

void LineTap::removeObserver(Observer *observer)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    Observer *expected = observer;
    current.compare_exchange_strong(expected, nullptr);
}

bool LineTap::observed() const
{
    return current.load(std::memory_order_relaxed) != nullptr;
}

void LineTap::report(Exchange exchange)
{
    const std::lock_guard<std::mutex> lock(callMutex);
    Observer *observer = current.load();
    if (!observer)
        return;
    exchange.sequence = ++sequence;
    observer->exchanged(exchange);
}

quint64 LineTap::lastSequence() const
{
    const std::lock_guard<std::mutex> lock(callMutex);
    return sequence;
}
