#include "frameassembler.h"

#include "line/frame.h"

void FrameAssembler::feed(const QByteArray &bytes, qint64 nowUs)
{
    if (bytes.isEmpty())
        return;
    pending.append(bytes);
    lastUs = nowUs;
}

std::optional<QByteArray> FrameAssembler::takeComplete()
{
    const int length = Frame::requestLength(pending);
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
