#pragma once

#include "device/connectionsequence.h"
#include "line/linetap.h"

#include <QMutex>
#include <optional>

// Why the last request that failed on the line failed, from the line tap, for the messages that
// name a device and why: "Read 1024 tempFloat, 4 words: No reply". It is the line tap's observer
// while it lives; one at a time.
class FailureNote : public LineTap::Observer
{
public:
    FailureNote();
    ~FailureNote() override;
    FailureNote(const FailureNote &) = delete;
    FailureNote &operator=(const FailureNote &) = delete;

    // The request that failed last and what came back; "no request was made" when none failed.
    QString text() const;
    void exchanged(const LineTap::Exchange &exchange) override;

private:
    mutable QMutex mutex;
    std::optional<LineTap::Exchange> last;
};

// What a connection sequence that failed with a device's reply came to, for the messages:
// "did not take the unlock" or "stopped answering while it was read".
QString failureText(ConnectionSequence::Failure failure);
