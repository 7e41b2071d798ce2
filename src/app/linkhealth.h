#pragma once

#include "line/connectinfo.h"
#include "line/linecounters.h"
#include "line/linetap.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <limits>

// The health of the link while connected, for the status bar: the connection, the counts of
// the line tap's exchanges with its device and of its line's noise (the line overview's with
// the others are not its), and the last round trip; stale marking once no poll has succeeded for
// staleAfterMs; the port's loss and return. Speaks through its signals only.
class LinkHealth : public QObject
{
    Q_OBJECT

public:
    static constexpr int staleAfterMs = 3000;

    using Counters = LineCounters;

    // tap: the one the window's lines report to, which must outlive this.
    explicit LinkHealth(const LineTap &tap, QObject *parent = nullptr);

    // A connection sequence to info begins: the counts start afresh with the exchanges after now.
    void begin(const ConnectInfo &info);
    // The connection ends: the exchanges until now still count, later ones (a scan) do not.
    void end();
    // The device moved to new settings and the connection with it: the counts go on.
    void follow(const ConnectInfo &connection);

    // The baud rate and data frame of a connection: "9600 N81".
    static QString lineName(const ConnectInfo &info);

    const Counters &counters() const { return count; }
    bool isStale() const { return stale; }
    // "PORT · ID n · 9600 N81 · 64 req: 54 ok, 10 none, 0 bad, 0 exc · 27.2 ms", short enough to
    // leave the status bar room for its messages; empty while no polling run of this connection
    // has begun. A network line says whether its connection stands ("tcp://HOST:PORT
    // connected"), and a server's line (tcp://) shows as "server's line" for its settings.
    QString summary() const;

public slots:
    void take(const QVector<LineTap::Exchange> &batch);
    // A successful poll.
    void reading();
    // The polling worker's runs: no stale marking while none runs (a save).
    void pollingStarted();
    void pollingStopped();
    void portLost(const QString &reason);
    void portBack();

signals:
    void summaryChanged(const QString &summary);
    // For the status bar. withdrawn: the message is no longer true; clear it if it still shows.
    void message(const QString &text);
    void withdrawn(const QString &text);
    void staleChanged(bool stale);

private:
    void setStale(bool value);
    void showSummary();
    // Whether the exchange went to the connection's device on its line, or is its line's noise.
    bool isOurs(const LineTap::Exchange &exchange);

    ConnectInfo info;
    QString lineKey; // LineName::key of info's line
    // The port name of the exchanges last looked at, and whether it names info's line.
    QString lastPortName;
    bool lastPortOurs = false;
    Counters count;
    quint64 firstSequence = std::numeric_limits<quint64>::max();
    const LineTap &tap;
    quint64 lastSequence = std::numeric_limits<quint64>::max();
    bool polling = false;
    bool shown = false;
    bool stale = false;
    bool lost = false;
    QDateTime lastGood;
    QString staleMessage;
    QString endMessage; // said at the end, withdrawn at the next begin
    QTimer staleTimer;
};
