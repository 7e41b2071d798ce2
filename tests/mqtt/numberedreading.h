#pragma once

#include "reading.h"

#include <QByteArray>
#include <QString>

// Readings that carry their number in the quantity "n", so that what a subscriber receives tells
// which readings came, in what order, and which twice.
namespace NumberedReading {

Mqtt::Reading make(const QString &serial, int n);
// A device whose readings those are.
Mqtt::DeviceInfo info(const QString &serial);
// The number in a reading's payload, or -1.
int numberOf(const QByteArray &payload);

} // namespace NumberedReading
