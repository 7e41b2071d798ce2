#pragma once

// Diagnostic lines for the technician's terminal ("readFloat Error", "No emit", ...): one line
// each on standard output, flushed at once so they interleave correctly with other output.
void diagnostic(const char *line);
