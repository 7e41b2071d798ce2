#include "livevalues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double roomCelsius = 23.0;
constexpr double roomHumidity = 45.0;
// Dew-point transmitters watch dry gas: a few %RH, a dew point near -25 degrees C.
constexpr double dryHumidity = 3.0;
constexpr double slowPeriodS = 600.0;
constexpr double fastPeriodS = 97.0;
constexpr double twoPi = 6.283185307179586;

} // namespace

LiveValues::LiveValues(std::optional<double> fixedCelsius, std::optional<double> fixedHumidity, bool dryAir,
                       quint32 seed)
    : random(seed)
{
    const double humidityBase = fixedHumidity.value_or(dryAir ? dryHumidity : roomHumidity);
    const double humidityScale = humidityBase / roomHumidity;
    temperature = {fixedCelsius.value_or(roomCelsius), fixedCelsius.has_value(),       1.5, 0.4, 0.03,
                   random.generateDouble() * twoPi,    random.generateDouble() * twoPi};
    humidity = {humidityBase,
                fixedHumidity.has_value(),
                4.0 * humidityScale,
                1.0 * humidityScale,
                0.15 * humidityScale,
                random.generateDouble() * twoPi,
                random.generateDouble() * twoPi};
}

double LiveValues::value(const Drift &d, double seconds)
{
    if (d.fixed)
        return d.base;
    return d.base + d.slowAmplitude * std::sin(twoPi * seconds / slowPeriodS + d.slowPhase) +
           d.fastAmplitude * std::sin(twoPi * seconds / fastPeriodS + d.fastPhase) +
           d.noise * (2 * random.generateDouble() - 1);
}

LiveValues::Sample LiveValues::at(qint64 ms)
{
    const double seconds = ms / 1000.0;
    return {value(temperature, seconds), std::clamp(value(humidity, seconds), 0.0, 100.0)};
}
