#pragma once

#include <QRandomGenerator>
#include <optional>

// The air a transmitter's sensor sits in: temperature and relative humidity that drift slowly
// and smoothly (two slow waves each) with a little noise; fixed when a base value is given.
class LiveValues
{
public:
    struct Sample
    {
        double celsius;
        double relativeHumidity;
    };

    // seed makes each device's drift its own and repeatable.
    LiveValues(std::optional<double> fixedCelsius, std::optional<double> fixedHumidity, bool dryAir, quint32 seed);

    Sample at(qint64 ms);

private:
    struct Drift
    {
        double base;
        bool fixed;
        double slowAmplitude, fastAmplitude, noise;
        double slowPhase, fastPhase;
    };
    double value(const Drift &drift, double seconds);

    QRandomGenerator random;
    Drift temperature;
    Drift humidity;
};
