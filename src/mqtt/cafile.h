#pragma once

#include <QString>

// The CA file that TLS checks the broker's certificate against, checked at start: one that
// cannot be read or holds no certificate would fail every connection later, far from its cause.
namespace Mqtt {

// Empty when path holds at least one PEM certificate; else why not, naming the file.
QString caFileProblem(const QString &path);

} // namespace Mqtt
