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
