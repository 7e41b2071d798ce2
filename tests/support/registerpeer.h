#pragma once

#include "line/connectinfo.h"
#include "model/values.h"
#include "registermap.h"
#include "scriptedpeer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QVector>

// A transmitter played from the simulator's register map on a pseudo-terminal of its own, for
// contents and faults the simulator never has (a product type beyond the tables, one register
// refused or silent). Answers function 3 from the map and takes functions 6 and 16 into it,
// with no settings lock and no command register; a request to another ID, or one beyond the
// map, gets no reply or an exception reply as from a real device. Logs every request with its
// arrival time on a clock the test shares.
class RegisterPeer
{
public:
    struct Arrival
    {
        qint64 ms;
        QByteArray request;
    };

    explicit RegisterPeer(int id = 1, const RegisterMap &map = RegisterMap());

    QString port() const { return peer.port(); }
    // The line to this peer at a baud rate (index) and data frame (index).
    ConnectInfo info(int baudRateIndex, int dataFrameIndex = 0) const;

    void setWords(int reg, const QVector<quint16> &words);
    void setFloats(int reg, const QList<float> &values, Values::WordOrder order);
    // A request at reg gets an exception reply (illegal data address), or none at all.
    void refuse(int reg);
    void silence(int reg);
    // The count requests numbered from n (from 1) on get no reply, whatever they ask: count
    // beyond the line's retries makes one request fail.
    void silenceRequests(int n, int count = 1);

    QList<Arrival> log() const;
    QList<QByteArray> requests() const;
    qint64 now() const { return clock.elapsed(); }

private:
    QList<ScriptedPeer::Piece> answer(const QByteArray &request);

    const int id;
    mutable QMutex mutex;
    QElapsedTimer clock;
    RegisterMap map;
    QSet<int> refused;
    QSet<int> silent;
    int silentFrom = 0;
    int silentCount = 0;
    QList<Arrival> arrivals;
    ScriptedPeer peer; // last: its thread runs answer() from construction on
};
