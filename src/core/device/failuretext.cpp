#include "device/failuretext.h"

#include "line/frame.h"

#include <QtGlobal>

QString failureText(ConnectionSequence::Failure failure)
{
    return failure == ConnectionSequence::Failure::NotUnlocked ? "did not take the unlock"
                                                               : "stopped answering while it was read";
}

QString failureText(const std::optional<RequestFailure> &failure)
{
    return failure ? failure->text() : "no request was made";
}

QString whatToCheck(const ConnectionSequence::Outcome &outcome)
{
    if (!outcome.failedRequest)
        return {};
    const Reply &reply = outcome.failedRequest->reply;
    if (outcome.failure == ConnectionSequence::Failure::NotUnlocked && Frame::isNoReply(reply.verdict))
        return QT_TRANSLATE_NOOP("FailureText", "nothing answered: check the ID, the baud rate and frame, the wiring "
                                                "(A and B swapped, termination), or run a scan");
    switch (reply.verdict) {
    case Frame::Verdict::WrongAddress:
        // A whole frame from another ID is that device's answer; garbage on the line (a talker
        // that never stops) starts with any byte and fails its CRC.
        if (Frame::hasValidCrc(reply.bytes))
            return {};
        [[fallthrough]];
    case Frame::Verdict::BadCrc:
    case Frame::Verdict::WrongLength:
    case Frame::Verdict::Incomplete:
    case Frame::Verdict::WrongFunction:
        return QT_TRANSLATE_NOOP("FailureText",
                                 "replies are damaged: another device at this ID, a wrong frame, or noise on the line");
    default:
        return {};
    }
}

QString connectionFailureText(const ConnectionSequence::Outcome &outcome)
{
    const QString check = whatToCheck(outcome);
    return failureText(outcome.failure) + ": " + failureText(outcome.failedRequest) +
           (check.isEmpty() ? QString() : "; " + check);
}

QString writeFailureText(const std::optional<RequestFailure> &failure)
{
    if (failure && failure->reply.verdict == Frame::Verdict::Exception)
        return "the device refused the write: " + failure->refusal();
    return failureText(failure);
}
