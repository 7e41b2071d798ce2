#pragma once

#include "line/frame.h"
#include "line/framing.h"

#include <QByteArray>
#include <QMetaType>
#include <QSerialPort>
#include <QString>
#include <atomic>
#include <mutex>

// Where the lines it is given report each transaction when someone watches them: the window's
// line monitor and the link health in its status bar. A line reports to the tap its owner set
// (ModbusLine::setTap), none by default: the window gives its lines one tap, a command line gives
// none. One observer at a time; with none, a transaction pays for one atomic load. Safe from
// any thread; it must outlive the lines that report to it.
class LineTap
{
public:
    // One request and what came back, as the transaction saw it.
    struct Exchange
    {
        quint64 sequence = 0; // numbers the exchanges reported to this tap, from 1
        qint64 sentMs = 0;    // when the request left: milliseconds since the epoch
        QString portName;
        int baudRate = 0;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
        // Empty for bytes drained between transactions (LateReply, Noise).
        QByteArray request;
        // Every byte that came in, the tail of a refused reply included.
        QByteArray reply;
        Frame::Verdict verdict = Frame::Verdict::NoReply;
        // From the request's leaving to the last byte the verdict was judged on; -1 when none came.
        qint64 roundTripUs = -1;
        // 0 for a request's first sending, n for its n-th retry.
        int retry = 0;
        // How request and reply are framed: as on the wire, an MBAP header included.
        Framing framing = Framing::Rtu;

        // The request and the reply as RTU frames (address, PDU, CRC), for whoever reads what
        // they say whatever the framing; empty for a reply that is no whole ADU.
        QByteArray rtuRequest() const;
        QByteArray rtuReply() const;
    };

    class Observer
    {
    public:
        virtual ~Observer() = default;
        // Called on the thread that ran the transaction, once it has ended and before its caller
        // gets the result; never by two threads at once. Must return quickly: the line waits.
        virtual void exchanged(const Exchange &exchange) = 0;
    };

    LineTap() = default;
    LineTap(const LineTap &) = delete;
    LineTap &operator=(const LineTap &) = delete;

    // Puts observer in place of the one before. Once this returns, the one before is not called
    // any more, so it may be destroyed.
    void setObserver(Observer *observer);
    // Takes observer away when it is the one in place; after that it is not called any more.
    void removeObserver(Observer *observer);
    // The line's side: whether to gather an exchange at all, then handing it over.
    bool observed() const;
    void report(Exchange exchange);
    // The sequence number of the last exchange reported; later ones have higher numbers.
    quint64 lastSequence() const;

private:
    std::atomic<Observer *> current{nullptr};
    // Held while the observer is called and while it is replaced, so that a replaced observer is
    // never called afterwards; also guards the sequence.
    mutable std::mutex callMutex;
    quint64 sequence = 0;
};

Q_DECLARE_METATYPE(LineTap::Exchange)
