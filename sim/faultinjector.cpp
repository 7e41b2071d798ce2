#include "faultinjector.h"

#include "device.h"
#include "line/frame.h"

#include <iterator>

namespace {

// What noise on a line does to a reply; each is refused by a master that checks the frame.
constexpr Fault noiseKinds[] = {Fault::BadCrc, Fault::Short, Fault::Garbage};

} // namespace

FaultInjector::FaultInjector(const DeviceConfig &config, quint32 seed)
    : fault(config.fault), every(config.faultEvery), faultRegister(config.faultRegister),
      writesOnly(config.faultWritesOnly), drop(config.drop),
      noise(config.noise), random(seed)
{
}

void FaultInjector::setFault(Fault f, int n)
{
    fault = f;
    every = n;
    replies = 0;
}

FaultInjector::Pieces FaultInjector::shape(const QByteArray &request, const QByteArray &reply, const Timing &timing)
{
    const int reg = (quint8(request.at(2)) << 8) | quint8(request.at(3));
    const int function = quint8(request.at(1));
    const bool write = function == Frame::writeSingle || function == Frame::writeMultiple;
    if ((faultRegister >= 0 && reg != faultRegister) || (writesOnly && !write))
        return {{reply}};
    ++replies;
    if (fault != Fault::None && every >= 1 && replies % quint64(every) == 0)
        return damage(fault, request, reply, timing);
    if (drop > 0 && random.generateDouble() < drop)
        return {};
    if (noise > 0 && random.generateDouble() < noise)
        return damage(noiseKinds[random.bounded(int(std::size(noiseKinds)))], request, reply, timing);
    return {{reply}};
}

FaultInjector::Pieces FaultInjector::damage(Fault kind, const QByteArray &request, const QByteArray &reply,
                                            const Timing &timing)
{
    switch (kind) {
    case Fault::None:
        break;
    case Fault::Silent:
        return {};
    case Fault::Exception:
        return {{Device::exceptionReply(request, Device::serverDeviceFailure)}};
    case Fault::BadCrc: {
        QByteArray bad = reply;
        bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x5A);
        return {{bad}};
    }
    case Fault::Short:
        return {{reply.left(reply.size() / 2)}};
    case Fault::Split:
        return {{reply.left(reply.size() / 2), reply.mid(reply.size() / 2)}, 0, timing.splitGapMs};
    case Fault::Slow:
        return {{reply}, timing.slowMs};
    case Fault::Garbage: {
        QByteArray noise(reply.size(), '\0');
        do {
            for (char &c : noise)
                c = char(random.bounded(256));
        } while (Frame::hasValidCrc(noise));
        return {{noise}};
    }
    }
    return {{reply}};
}
