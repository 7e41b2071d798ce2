#pragma once

#include <QColor>

// Colours that carry meaning (a bad frame's red) stay readable on the palette they are drawn on,
// light or dark: a contrast of at least 4.5:1, as WCAG asks of text.
namespace ReadableColour {

constexpr double minimumContrast = 4.5;

// WCAG's contrast ratio of two colours: 1 (the same) to 21 (black on white).
double contrast(const QColor &a, const QColor &b);
// colour as it is when it stands out enough from background, else lightened (on a dark
// background) or darkened (on a light one), its hue kept, as little as needed.
QColor on(const QColor &colour, const QColor &background);

} // namespace ReadableColour
