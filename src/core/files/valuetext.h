#pragma once

#include <QString>

// A reading as the window shows it, in its value labels, the line overview's rows and the chart's
// read-out: "%.2f" while that fits a value label as the usual readings do; beyond, a compact
// exponent form, so that a huge value does not widen the window. Not a number: "--".
QString valueText(double value);
