#pragma once

#include <QString>
#include <QStringList>

// ruvi-cli as a process for the field-line benchmarks: its resident memory and processor time
// from /proc, the rows of its record files.
namespace FieldRig {

// VmRSS in kB; -1 when it cannot be read.
qint64 residentKb(qint64 pid);
// User and system time so far, in ms; -1 when it cannot be read.
double cpuMs(qint64 pid);
// The rows (without the three header lines) of the first record file in folder.
QStringList recordRows(const QString &folder);

} // namespace FieldRig
