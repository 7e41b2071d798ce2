#pragma once

#include "deviceconfig.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

// Turns a device's reply into what its faults put on the line: its fault for every n-th reply,
// then the field's drop and noise at random, from a seed.
class FaultInjector
{
public:
    struct Pieces
    {
        QList<QByteArray> pieces; // written in order; none: the device stays silent
        int delayMs = 0;          // held back by this much beyond the usual turnaround
        int gapMs = 0;            // between two pieces
    };
    struct Timing
    {
        int slowMs = 1000; // beyond every master's wait in this system and libmodbus's 500 ms
        int splitGapMs = 20;
    };

    // The config's fault (at its register only, when it has one; at writes only, when it says so),
    // drop and noise.
    FaultInjector(const DeviceConfig &config, quint32 seed);

    void setFault(Fault fault, int every);
    Pieces shape(const QByteArray &request, const QByteArray &reply, const Timing &timing);

private:
    // The reply as the fault makes it.
    Pieces damage(Fault kind, const QByteArray &request, const QByteArray &reply, const Timing &timing);

    Fault fault;
    int every;
    const int faultRegister;
    const bool writesOnly;
    const double drop;
    const double noise;
    quint64 replies = 0;
    QRandomGenerator random;
};
