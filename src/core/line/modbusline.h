#pragma once

#include "line/bytelink.h"
#include "line/frame.h"
#include "line/framing.h"
#include "line/lineoptions.h"
#include "line/linetap.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QVector>
#include <atomic>
#include <optional>

// The waits of one kind of transaction, handed with each request by the request layer. Their
// sum bounds how long a transaction without a valid reply lasts; a valid reply ends it as soon
// as it is complete.
struct Timing
{
    int writeWaitMs; // for the request to leave
    int sleepMs;     // the turnaround the device is granted
    int dataWaitMs;  // for the reply after that
    // A scan's probe, where a silent ID is the common case: sent once on these waits alone, with
    // none of the line's retries, reply timeout or wait for a late reply (LineOptions).
    bool probe = false;

    int totalMs() const { return writeWaitMs + sleepMs + dataWaitMs; }
};

// What one transaction came to: the verdict with the bytes, as a Modbus master returns the
// failure with the call.
struct Reply
{
    Frame::Verdict verdict = Frame::Verdict::NoReply;
    // The whole reply when valid, as an RTU frame whatever the framing; otherwise every byte that
    // came in, a refused tail included (an MBAP reply that was whole as its RTU frame).
    QByteArray bytes;

    bool valid() const { return verdict == Frame::Verdict::Valid; }
};

// A Modbus line: the framing and timing above, the bytes below (a ByteLink, which must outlive
// it). Requests come and replies go as RTU frames; on the bytes they are RTU frames or, framed
// for a Modbus TCP gateway (Framing::Mbap), ADUs with a transaction identifier of their own per
// sending and no CRC, where the silences of a serial line are the gateway's to keep. It runs one transaction at a time
// on the thread that owns its bytes: a request and at most one reply, sent again up to the options' retries while no
// valid reply came; a reply is valid only when it is a complete frame from the addressed device that answers the
// request, CRC right. Nothing of one transaction reaches the next but the line's silence clock:
// bytes that come in between (a late reply, noise, a talker that never stops) are read and
// dropped before the next request goes out, each burst reported as LateReply or Noise, and never
// more than a bounded share of them kept.
//
// What a line owns, each its own and none shared with other lines unless its owner hands the
// same to both: its options (the pause between requests, the retries, the reply timeout;
// LineOptions) and its tap (where its transactions report). Both may be set from any thread at any time and hold from
// the next transaction. The waits of each request (Timing) come with the request.
class ModbusLine
{
public:
    explicit ModbusLine(ByteLink &bytes);
    ModbusLine(const ModbusLine &) = delete;
    ModbusLine &operator=(const ModbusLine &) = delete;

    // Drains the line, keeps the silence, sends the request (CRC included) and judges what comes
    // back, retrying as the options say. A link that is not open sends nothing and gives NoReply,
    // unreported.
    Reply transact(const QByteArray &request, const Timing &timing);

    // RTU unless set; set by the owner of the bytes between transactions, on their thread.
    void setFraming(Framing framing);

    void setOptions(const LineOptions &options);
    LineOptions options() const;
    // Whether its bytes still go anywhere: a port that went away fails every transaction at once.
    bool isOpen() const { return bytes.isOpen(); }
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
    // Sends the request as framed (sent) and judges the reply against it.
    Outcome exchange(const QByteArray &request, const QByteArray &sent, const Timing &timing);
    // The verdict on what has come so far; nothing while the reply is not yet whole. Whole late
    // replies of earlier transactions are moved from what came to lateBytes.
    std::optional<Frame::Verdict> judge(const QByteArray &request, const QByteArray &sent);
    // The verdict when the waits ran out before a reply was whole.
    Frame::Verdict judgeCutShort(const QByteArray &request) const;
    // What came as an RTU frame: an MBAP reply that is whole as its RTU frame, else as it came.
    QByteArray receivedAsRtu() const;
    Reply attempt(const QByteArray &request, const Timing &timing, int retry);
    // Reads and drops what came in since the last transaction, waiting out the late window a
    // failed request left; reports it when tapped.
    void drainStray(LineTap *reportTo, bool tapped);

    // Takes in all bytes the link holds, appending them to the reply being assembled, of which
    // at most the longest frame's bytes (an MBAP ADU's 260) are kept: more is never a frame.
    void receiveData();
    static void keep(QByteArray &into, const QByteArray &in);
    void keepSilence();
    void discardPending();
    // How long the reply being assembled to request may pause before it counts as broken.
    int brokenReplyGapMs(const QByteArray &request) const;
    // Listens on after a reply has gone wrong until the line falls quiet, so that its tail is
    // not taken for the start of the next reply.
    void drainUntilQuiet(qint64 deadlineMs, const QElapsedTimer &clock);

    ByteLink &bytes;
    mutable QMutex optionsMutex;
    LineOptions lineOptions;
    std::atomic<LineTap *> tap{nullptr};
    QByteArray received;
    QElapsedTimer lastByte;
    // Set when a request went without a valid reply: until lateWindowMs have passed, bytes that
    // come are its late reply.
    QElapsedTimer lateWindow;
    qint64 lateWindowMs = 0;

    Framing framing = Framing::Rtu;
    quint16 transaction = 0;
    // MBAP: the transactions of the last requests that went without a reply, whose replies are
    // drained when they come late; and the bytes of those that came during this exchange.
    QVector<quint16> unanswered;
    QByteArray lateBytes;
};
