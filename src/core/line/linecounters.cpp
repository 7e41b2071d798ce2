#include "line/linecounters.h"

void LineCounters::add(Frame::Verdict verdict, qint64 roundTripUs)
{
    if (verdict == Frame::Verdict::LateReply || verdict == Frame::Verdict::Noise) {
        ++noise;
        return;
    }
    ++requests;
    if (Frame::isNoReply(verdict)) {
        ++noReply;
        return;
    }
    switch (verdict) {
    case Frame::Verdict::Valid:
        ++valid;
        lastRoundTripUs = roundTripUs;
        break;
    case Frame::Verdict::Exception:
        ++exceptions;
        break;
    default:
        ++badFrames;
        break;
    }
}
