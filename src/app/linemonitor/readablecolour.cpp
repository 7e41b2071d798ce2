#include "readablecolour.h"

#include <algorithm>
#include <cmath>

namespace ReadableColour {

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor on(const QColor &colour, const QColor &background)
{
    const bool darkBackground = luminance(background) < 0.18;
    QColor tried = colour.toHsl();
    // Lightness in steps of 1/100 towards white or black, which stand out from any background
    // by more than 4.5:1 on one side or the other.
    for (int step = 0; step <= 100 && contrast(tried, background) < minimumContrast; ++step) {
        const qreal lightness = colour.lightnessF() + (darkBackground ? 1 : -1) * step / 100.0;
        tried.setHslF(colour.hslHueF(), colour.hslSaturationF(), std::clamp(lightness, 0.0, 1.0));
    }
    return tried;
}

} // namespace ReadableColour
