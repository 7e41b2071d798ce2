#pragma once

#include "line/bytelink.h"
#include "line/frame.h"
#include "line/lineoptions.h"
#include "line/linetap.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <atomic>

// The waits of one kind of transaction, handed with each request by the request layer. Their
// sum bounds how long a transaction without a valid reply lasts; a valid reply ends it as soon
// as it is complete.
struct Timing
{
    int writeWaitMs; // for the request to leave
    int sleepMs;     // the turnaround the device is granted
    int dataWaitMs;  // for the reply after that

    int totalMs() const { return writeWaitMs + sleepMs + dataWaitMs; }
};

// What one transaction came to: the verdict with the bytes, as a Modbus master returns the
// failure with the call.
struct Reply
{
    Frame::Verdict verdict = Frame::Verdict::NoReply;
    // The whole reply when valid; otherwise every byte that came in, a refused tail included.
    QByteArray bytes;

    bool valid() const { return verdict == Frame::Verdict::Valid; }
};

// A Modbus RTU line: the framing and timing above, the bytes below (a ByteLink, which must
// outlive it). It runs one transaction at a time, one request and at most one reply with no
// retry, on the thread that owns its bytes; a reply is valid only when it is a complete frame
// from the addressed device that answers the request, CRC right. Nothing of one transaction
// reaches the next but the line's silence clock.
//
// What a line owns, each its own and none shared with other lines unless its owner hands the
// same to both: its options (the pause between requests; LineOptions) and its tap (where its
// transactions report). Both may be set from any thread at any time and hold from the next
// transaction. The waits of each request (Timing) come with the request.
class ModbusLine
{
public:
    explicit ModbusLine(ByteLink &bytes);
    ModbusLine(const ModbusLine &) = delete;
    ModbusLine &operator=(const ModbusLine &) = delete;

    // Keeps the silence, sends the request (CRC included) and judges what comes back. A link
    // that is not open sends nothing and gives NoReply, unreported.
    Reply transact(const QByteArray &request, const Timing &timing);

    void setOptions(const LineOptions &options);
    LineOptions options() const;
    // nullptr: report nowhere.
    void setTap(LineTap *tap);

    // What the line keeps between a reply and the next request: the Modbus silence at its baud
    // rate, or the longer pause of its options.
    int restMicroseconds() const;

private:
    struct Outcome
    {
        Frame::Verdict verdict;
        qint64 roundTripUs;
    };
    Outcome exchange(const QByteArray &request, const Timing &timing);

    // Takes in all bytes the link holds, appending them to the reply being assembled.
    void receiveData();
    void keepSilence();
    void discardPending();
    // Listens on after a reply has gone wrong until the line falls quiet, so that its tail is
    // not taken for the start of the next reply.
    void drainUntilQuiet(qint64 deadlineMs, const QElapsedTimer &clock);

    ByteLink &bytes;
    mutable QMutex optionsMutex;
    LineOptions lineOptions;
    std::atomic<LineTap *> tap{nullptr};
    QByteArray received;
    QElapsedTimer lastByte;
};
