#pragma once

#include <functional>

// "Nothing more happens" checks for counts that a test watches: requests on a line, signals,
// rows. A fixed wait fits here, where a condition cannot be waited for.
namespace Quiet {

// True when count() stays the same for quietMs.
bool staysFor(const std::function<int()> &count, int quietMs = 300);
// Waits until count() has held still for quietMs, at most timeoutMs; true once it has. What was
// under way when the test stopped something may land first, however late a loaded machine lets
// it arrive.
bool fallsFor(const std::function<int()> &count, int quietMs = 300, int timeoutMs = 10000);

} // namespace Quiet
