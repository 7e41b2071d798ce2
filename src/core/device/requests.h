#pragma once

#include "line/modbusline.h"
#include "model/values.h"

#include <QDeadlineTimer>
#include <QString>
#include <QVector>
#include <algorithm>
#include <optional>

// The waits of each kind of request, as data: whoever owns the line sets them once.
struct RequestTimings
{
    Timing words;  // function 3 for words and texts
    Timing floats; // function 3 for floats
    Timing single; // function 6
    Timing block;  // function 16, the unlock included

    static RequestTimings allAlike(const Timing &timing) { return {timing, timing, timing, timing}; }
};

// A request that got no valid reply, with what its transaction came to: for the messages that
// say why, "Read 1024 tempFloat, 4 words: No reply".
struct RequestFailure
{
    QByteArray request;
    Reply reply;

    // What the request asked and why it failed: an exception reply says which, any other
    // refusal is said by its verdict.
    QString text() const;
    // Why a write was refused, for "the device refused the write: ...": "locked" (the exception
    // this transmitter gives while its settings are locked) or the exception's name; any other
    // failure as text() says it.
    QString refusal() const;
    // An exception reply with the code a locked transmitter gives to a write.
    bool refusedAsLocked() const;
};

// The requests of this system to one device: each builds its frame, runs it as one transaction
// on the line with the waits of its kind, and decodes the valid reply. Failures are values:
// nothing, or false, and the failed request with its verdict kept as lastFailure(). A small value
// over the line (which must outlive it), so that the connection sequence, the polling worker and
// the scan worker each make their own on the thread that owns the line:
//     Requests device(line, id, timings);
//     const auto type = device.word(Constant::prodType);
//     if (!type) ... device.lastFailure()->text()
class Requests
{
public:
    // The words of a text.
    static constexpr int textWords = 8;

    Requests(ModbusLine &line, int id, const RequestTimings &timings);

    int id() const { return deviceId; }
    // The last request made through this value that got no valid reply; nothing while none has.
    const std::optional<RequestFailure> &lastFailure() const { return failure; }

    // count words at reg.
    std::optional<QVector<quint16>> words(int reg, int count);
    std::optional<quint16> word(int reg);
    // count floats at reg in the given word order; nothing, with the diagnostic line
    // "readFloat Error", when they did not all come.
    std::optional<QVector<float>> floats(int reg, int count, Values::WordOrder order);
    // The text of textWords words at reg.
    std::optional<QString> text(int reg);

    // With ms above 0, a request that got no valid reply after the line's retries (when it has
    // any) goes out again while the device's last valid reply is less than ms old: it still
    // answers, and one request lost to noise is not a lost device. 0, the default: each request
    // fails after its retries.
    void setPatienceMs(int ms) { patienceMs = ms; }
    // The device's last valid reply came ms ago, before this value was made (an earlier poll's).
    void setAnsweredMsAgo(qint64 ms) { answeredUntil.setRemainingTime(std::max<qint64>(0, patienceMs - ms)); }

    // With it, a write the device refuses as locked (it locked itself after a silence, or was
    // power-cycled) is retried once after an unlock with this code.
    void setAccessCode(quint16 code) { accessCode = code; }

    // Function 6 and function 16; true on the device's valid echo.
    bool writeWord(int reg, quint16 value);
    bool writeBlock(int reg, const QVector<quint16> &words);
    // The command word 0x0101 with the access code, to mainFunction.
    bool unlock(quint16 accessCode);

private:
    // The valid reply, or nothing with the failure kept.
    std::optional<QByteArray> run(const QByteArray &request, const Timing &timing);
    // A write, unlocked again and sent once more when refused as locked.
    bool write(const QByteArray &request, const Timing &timing);

    ModbusLine *line;
    int deviceId;
    RequestTimings timings;
    std::optional<RequestFailure> failure;
    std::optional<quint16> accessCode;
    int patienceMs = 0;
    QDeadlineTimer answeredUntil{0}; // patienceMs after the last valid reply; expired: none
};
