#include "device/failuretext.h"

QString failureText(ConnectionSequence::Failure failure)
{
    return failure == ConnectionSequence::Failure::NotUnlocked ? "did not take the unlock"
                                                               : "stopped answering while it was read";
}

QString failureText(const std::optional<RequestFailure> &failure)
{
    return failure ? failure->text() : "no request was made";
}

QString writeFailureText(const std::optional<RequestFailure> &failure)
{
    if (failure && failure->reply.verdict == Frame::Verdict::Exception)
        return "the device refused the write: " + failure->refusal();
    return failureText(failure);
}
