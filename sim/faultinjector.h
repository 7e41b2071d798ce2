#pragma once

#include "deviceconfig.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

// Turns a device's reply into what its fault puts on the line, for every n-th reply.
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

    // register: 0 or more, only the requests at that address count and are hit; writesOnly:
    // only the replies to writes (functions 6 and 16) count and are hit.
    FaultInjector(Fault fault, int every, int faultRegister, bool writesOnly, quint32 seed);

    void setFault(Fault fault, int every);
    Pieces shape(const QByteArray &request, const QByteArray &reply, const Timing &timing);

private:
    Fault fault;
    int every;
    const int faultRegister;
    const bool writesOnly;
    quint64 replies = 0;
    QRandomGenerator random;
};
