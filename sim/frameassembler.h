#pragma once

#include <QByteArray>
#include <optional>

// Cuts the bytes a slave hears into request frames. A frame whose function code gives its length
// (1 to 6: 8 bytes; 15 and 16: 9 + byte count) is complete as soon as that many bytes are in;
// anything else ends when the line falls silent, as Modbus over Serial Line frames do.
class FrameAssembler
{
public:
    void feed(const QByteArray &bytes, qint64 nowUs);
    // The next frame whose length is known and complete.
    std::optional<QByteArray> takeComplete();
    // The bytes left over once the line has been silent for silenceUs: a frame of unknown length,
    // or the incomplete rest of one.
    std::optional<QByteArray> takeAfterSilence(qint64 nowUs, qint64 silenceUs);
    bool hasPending() const { return !pending.isEmpty(); }
    qint64 lastByteUs() const { return lastUs; }

private:
    QByteArray pending;
    qint64 lastUs = 0;
};
