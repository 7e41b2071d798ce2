#include "frameassembler.h"

void FrameAssembler::feed(const QByteArray &bytes, qint64 nowUs)
{
    if (bytes.isEmpty())
        return;
    pending.append(bytes);
    lastUs = nowUs;
}

int FrameAssembler::requestLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    const quint8 function = quint8(bytes.at(1));
    if (function >= 1 && function <= 6)
        return 8;
    if (function == 15 || function == 16)
        return bytes.size() < 7 ? 0 : 9 + quint8(bytes.at(6));
    return 0;
}

std::optional<QByteArray> FrameAssembler::takeComplete()
{
    const int length = requestLength(pending);
    if (length == 0 || pending.size() < length)
        return std::nullopt;
    const QByteArray frame = pending.left(length);
    pending.remove(0, length);
    return frame;
}

std::optional<QByteArray> FrameAssembler::takeAfterSilence(qint64 nowUs, qint64 silenceUs)
{
    if (pending.isEmpty() || nowUs - lastUs < silenceUs)
        return std::nullopt;
    const QByteArray frame = pending;
    pending.clear();
    return frame;
}
