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
// Why a write failed: "the device refused the write: locked" (or the exception's name) for a
// refusal, else as failureText says it.
QString writeFailureText(const std::optional<RequestFailure> &failure);
