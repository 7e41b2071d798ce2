#pragma once

// What ruvi-cli's exit status tells a script.
namespace ExitStatus {
constexpr int success = 0;
constexpr int deviceFailure = 1; // a device or the line failed; the message says which and why
constexpr int usageError = 2;
} // namespace ExitStatus
