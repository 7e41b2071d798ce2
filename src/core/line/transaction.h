#pragma once

#include "line/frame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <optional>

class QSerialPort;

// The waits of one kind of transaction. Their sum bounds how long a transaction without a valid
// reply lasts; a valid reply ends it as soon as it is complete.
struct Timing
{
    int writeWaitMs; // for the request to leave
    int sleepMs;     // the turnaround the device is granted
    int dataWaitMs;  // for the reply after that

    int totalMs() const { return writeWaitMs + sleepMs + dataWaitMs; }
};

// One request and at most one reply on a serial port, with no retry. The reply is accepted only
// when it is a complete frame from the addressed device that answers the request, CRC right.
// Used on whichever thread owns the port; nothing of one transaction reaches the next but the
// line's silence clock. Each transaction on an open port reports to the line tap (linetap.h).
class Transaction
{
public:
    explicit Transaction(QSerialPort &port);

    // Sends the request (CRC included) and returns the valid reply, or nothing on no reply, a
    // short, corrupt or foreign reply, or an exception reply.
    std::optional<QByteArray> run(const QByteArray &request, const Timing &timing);

    // The Modbus inter-frame silence at a baud rate: 3.5 characters of 11 bits, 1750 us above
    // 19200 baud; rounded up to whole microseconds.
    static int silenceMicroseconds(int baudRate);
    // What the line keeps between a reply and the next request: the silence, or the longer
    // pause between requests (LineOptions).
    static int restMicroseconds(int baudRate);

private:
    struct Outcome
    {
        Frame::Verdict verdict;
        qint64 roundTripUs;
    };
    Outcome exchange(const QByteArray &request, const Timing &timing);

    // Takes in all bytes the port holds, appending them to the reply being assembled.
    void receiveData();
    void keepSilence();
    void discardPending();
    // Listens on after a reply has gone wrong until the line falls quiet, so that its tail is
    // not taken for the start of the next reply.
    void drainUntilQuiet(qint64 deadlineMs, const QElapsedTimer &clock);

    QSerialPort &port;
    QByteArray received;
    QElapsedTimer lastByte;
};
