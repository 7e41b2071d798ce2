#pragma once

#include "device/requests.h"
#include "workers/readthread.h"

// The waits of the tests that talk to a peer on the same machine, with no transmission time on
// the line. A valid reply ends a transaction as soon as it is in, so a long wait costs only
// where nothing answers; it leaves room for a loaded machine or a sanitizer build, where the
// peer may run a hundred milliseconds late.
namespace TestTimings {

constexpr Timing transaction{5, 10, 200};

inline RequestTimings requests()
{
    return RequestTimings::allAlike(transaction);
}

// The polling worker's: every transaction as above, pollMs after a successful poll and
// failurePauseMs after a failed one, brisk passes while the poll is suspended.
inline ReadThread::Timings worker(int pollMs = 100, int failurePauseMs = 50)
{
    ReadThread::Timings timings;
    timings.read = timings.write = timings.writeMultiple = timings.readFloat = transaction;
    timings.delayTime = pollMs;
    timings.failurePauseMs = failurePauseMs;
    timings.suspendedPassMs = 10;
    return timings;
}

} // namespace TestTimings
