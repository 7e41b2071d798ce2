#pragma once

#include <QMetaObject>
#include <QString>

class QSerialPort;

// Keeps a port that is used for long in service across an unplug: notices that it failed or that
// its device node is gone, closes it, and opens it again when asked once more. For whoever owns
// the port on its thread (the line's scheduler, LineScheduler); not thread-safe.
class PortWatch
{
public:
    enum class Change {
        None,
        Lost, // the port stopped serving, or could not be opened, since the last check
        Back  // the port serves again after it was lost
    };
    struct State
    {
        bool up = false;
        Change change = Change::None;
        QString reason; // with Lost: what went wrong, in words
    };

    explicit PortWatch(QSerialPort &port);
    ~PortWatch();
    PortWatch(const PortWatch &) = delete;
    PortWatch &operator=(const PortWatch &) = delete;

    // Forgets earlier failures: the port counts as neither failed nor lost.
    void reset();
    // Whether the port serves now. Closes an open port that failed or whose device node is gone,
    // and tries to open a closed one; each loss and each return is reported once.
    State check();

private:
    QSerialPort &port;
    QMetaObject::Connection failures;
    bool failed = false; // set by the port's error signal, on the owner's thread
    bool lost = false;   // reported lost, not yet back
};
