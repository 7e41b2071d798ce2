#pragma once

#include "line/frame.h"

#include <QMetaType>

// The tally of a line's transactions as the status bar and the line overview show it: the
// requests, what each came to, and the round trip of the last valid reply.
struct LineCounters
{
    int requests = 0;
    int valid = 0;
    int noReply = 0;
    int badFrames = 0; // bad CRC, wrong address, function, length or echo, incomplete
    int exceptions = 0;
    int noise = 0;               // bursts of bytes between transactions (late replies, line noise): no request
    qint64 lastRoundTripUs = -1; // of the last valid reply

    void add(Frame::Verdict verdict, qint64 roundTripUs);
};
Q_DECLARE_METATYPE(LineCounters)
