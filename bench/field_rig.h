#pragma once

#include <QString>
#include <QStringList>

// ruvi-cli's record files for the field-line benchmarks.
namespace FieldRig {

// The rows (without the three header lines) of the first record file in folder.
QStringList recordRows(const QString &folder);

} // namespace FieldRig
