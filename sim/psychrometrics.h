#pragma once

#include <array>

// Moist-air quantities from temperature and relative humidity at sea-level pressure, with the
// Magnus formulas of the WMO guide (Sonntag 1990 coefficients) for saturation over water and ice.
namespace Psychrometrics {

constexpr double standardPressureHPa = 1013.25;

enum class Units { Metric, Imperial };

// The measurement block, in the order of Constant::measureName: T, RH, Td, Tf/Td, Tw, E, R, A,
// S, PPMv, PPMw. Metric: degrees C, %, mbar, g/kg, g/m3, kJ/kg. Imperial: degrees F, %, psi,
// gr/lb, gr/ft3, BTU/lb (enthalpy from 0 degrees F, as imperial tables count it).
using Block = std::array<double, 11>;

// Relative humidity is over water also below 0 degrees C, as transmitters report it.
Block measurementBlock(double celsius, double relativeHumidity, Units units);

// Saturation vapour pressure in hPa over water.
double saturationOverWater(double celsius);

} // namespace Psychrometrics
