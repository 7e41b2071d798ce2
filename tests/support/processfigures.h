#pragma once

#include <QtGlobal>

// What another process costs, from /proc: for the tests and benchmarks that watch ruvi-cli.
namespace ProcessFigures {

// VmRSS in kB; -1 when it cannot be read.
qint64 residentKb(qint64 pid);
// User and system time so far, in ms; -1 when it cannot be read.
double cpuMs(qint64 pid);

} // namespace ProcessFigures
