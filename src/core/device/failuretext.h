#pragma once

#include "device/connectionsequence.h"
#include "device/requests.h"

#include <QString>
#include <optional>

// What a connection sequence that failed with a device's reply came to, for the messages:
// "did not take the unlock" or "stopped answering while it was read".
QString failureText(ConnectionSequence::Failure failure);
// Why a request failed, as the call returned it, for the messages that name a device and why:
// "Read 1024 tempFloat, 4 words: No reply"; "no request was made" when none failed.
QString failureText(const std::optional<RequestFailure> &failure);
// What to check when a connection failed so, once: nothing at all came ("check the ID, the baud
// rate and frame, the wiring ..."), or only damaged replies ("replies are damaged: ..."); empty
// otherwise. In English, marked for translation in the context "FailureText".
QString whatToCheck(const ConnectionSequence::Outcome &outcome);
// A failed connection for the messages that name the device: "did not take the unlock: Write 768
// mainFunction, 2 words: No reply; nothing answered: check ...".
QString connectionFailureText(const ConnectionSequence::Outcome &outcome);
// Why a write failed: "the device refused the write: locked" (or the exception's name) for a
// refusal, else as failureText says it.
QString writeFailureText(const std::optional<RequestFailure> &failure);
