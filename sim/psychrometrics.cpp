#include "psychrometrics.h"

#include <algorithm>
#include <cmath>

namespace Psychrometrics {

namespace {

constexpr double magnusBase = 6.112; // hPa
constexpr double waterA = 17.62, waterB = 243.12;
constexpr double iceA = 22.46, iceB = 272.62;
constexpr double waterToAirMolarMass = 18.01528 / 28.9647;

// Inverse of the Magnus formula: the temperature at which saturation pressure equals e.
double magnusInverse(double e, double a, double b)
{
    const double x = std::log(e / magnusBase);
    return b * x / (a - x);
}

// The psychrometer equation e = ew(Tw) - gamma p (T - Tw), solved for Tw by bisection: its
// right side grows with Tw, and Tw lies between the dew point and the temperature.
double wetBulb(double celsius, double e, double dewPoint)
{
    const auto residual = [&](double tw) {
        const double gamma = 6.6e-4 * (1 + 0.00115 * tw);
        return saturationOverWater(tw) - gamma * standardPressureHPa * (celsius - tw) - e;
    };
    double low = dewPoint, high = celsius;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (residual(mid) > 0 ? high : low) = mid;
    }
    return (low + high) / 2;
}

double fahrenheit(double celsius)
{
    return celsius * 9 / 5 + 32;
}

} // namespace

double saturationOverWater(double celsius)
{
    return magnusBase * std::exp(waterA * celsius / (waterB + celsius));
}

Block measurementBlock(double celsius, double relativeHumidity, Units units)
{
    const double rh = std::clamp(relativeHumidity, 0.0, 100.0);
    // Bone-dry air has no dew point; a trace of vapour keeps every quantity finite.
    const double e = std::max(rh, 0.001) / 100 * saturationOverWater(celsius);
    const double dewPoint = magnusInverse(e, waterA, waterB);
    const double frostOrDewPoint = dewPoint < 0 ? magnusInverse(e, iceA, iceB) : dewPoint;
    const double tw = wetBulb(celsius, e, dewPoint);
    const double dryPressure = standardPressureHPa - e;
    const double mixingRatio = 1000 * waterToAirMolarMass * e / dryPressure; // g/kg
    const double absolute = 216.679 * e / (273.15 + celsius);                // g/m3
    const double ppmv = 1e6 * e / dryPressure;
    const double ppmw = ppmv * waterToAirMolarMass;

    if (units == Units::Metric) {
        const double enthalpy = 1.006 * celsius + mixingRatio / 1000 * (2501 + 1.86 * celsius);
        return {celsius, rh, dewPoint, frostOrDewPoint, tw, e, mixingRatio, absolute, enthalpy, ppmv, ppmw};
    }
    constexpr double grainsPerGram = 1 / 0.06479891;
    constexpr double psiPerHPa = 0.0145037738;
    constexpr double cubicFeetPerCubicMetre = 35.3146667;
    const double tf = fahrenheit(celsius);
    const double w = mixingRatio / 1000; // lb of water per lb of dry air
    const double enthalpy = 0.240 * tf + w * (1061 + 0.444 * tf);
    return {tf,
            rh,
            fahrenheit(dewPoint),
            fahrenheit(frostOrDewPoint),
            fahrenheit(tw),
            e * psiPerHPa,
            w * 7000,
            absolute * grainsPerGram / cubicFeetPerCubicMetre,
            enthalpy,
            ppmv,
            ppmw};
}

} // namespace Psychrometrics
