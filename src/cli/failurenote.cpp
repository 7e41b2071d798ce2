#include "failurenote.h"

#include "line/frametext.h"

FailureNote::FailureNote()
{
    LineTap::setObserver(this);
}

FailureNote::~FailureNote()
{
    LineTap::removeObserver(this);
}

void FailureNote::exchanged(const LineTap::Exchange &exchange)
{
    if (exchange.verdict == Frame::Verdict::Valid)
        return;
    QMutexLocker lock(&mutex);
    last = exchange;
}

QString FailureNote::text() const
{
    QMutexLocker lock(&mutex);
    if (!last)
        return "no request was made";
    // An exception reply says which; any other refusal is said by its verdict.
    const QString reply = FrameText::reply(last->request, last->reply, last->verdict);
    return FrameText::request(last->request) + ": " + (reply.isEmpty() ? FrameText::verdict(last->verdict) : reply);
}

QString failureText(ConnectionSequence::Failure failure)
{
    return failure == ConnectionSequence::Failure::NotUnlocked ? "did not take the unlock"
                                                               : "stopped answering while it was read";
}
