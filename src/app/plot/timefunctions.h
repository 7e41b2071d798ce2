#pragma once

#include <QDateTime>
#include <QString>

// The chart's clock and the way its times are written.

// The current time in seconds since the Unix epoch, with fractions.
double nowTimestamp();

// The local date and time of value seconds since the epoch. Values below 500 stand for "now":
// before the first reading the axis spans values near 0 and its labels then show the current
// time. A value that is not a number, or lies beyond the year 9999, gives an invalid QDateTime.
QDateTime int2dt(double value);
