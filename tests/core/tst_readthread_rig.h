#pragma once

#include "constant.h"
#include "readthread.h"
#include "scriptedpeer.h"
#include "testtimings.h"
#include "values.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QSerialPort>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

// A transmitter behind a scripted peer: words by register address (a word takes 2 address
// units), answered at once; it can refuse a register with an exception reply or leave it
// unanswered. Logs every request with its arrival time on a clock the test shares.
class FakeTransmitter
{
public:
    struct Arrival
    {
        qint64 ms;
        QByteArray request;
    };

    FakeTransmitter();

    void setWords(int reg, const QVector<quint16> &words);
    void setFloats(int reg, const QList<float> &values, Values::WordOrder order);
    void refuse(int reg);
    void silence(int reg);

    QList<Arrival> log() const;
    QList<QByteArray> requests() const;
    qint64 now() const { return clock.elapsed(); }

    ScriptedPeer::Script script();

private:
    QList<ScriptedPeer::Piece> answer(const QByteArray &request);

    mutable QMutex mutex;
    QElapsedTimer clock;
    QMap<int, quint16> words;
    QSet<int> refused;
    QSet<int> silent;
    QList<Arrival> arrivals;
};

// A FakeTransmitter on its own pseudo-terminal.
struct FakeLine
{
    FakeTransmitter device;
    ScriptedPeer peer{device.script()};

    ConnectInfo info() const { return ConnectInfo{1, peer.port(), 4, 0}; }
};

// A worker on its thread, with its signals recorded as text: "measSignal(2, 1)",
// "configSignal(mode unit offsets; Modbus settings; alarm with setpoint and hysteresis)",
// "displaySignal(codes; output 1; output 2; line 3 and filter)", "writeSignal(Unit, true)";
// a group not read shows as "none", a float not read as "unread". Stops the worker when it goes.
class WorkerRig
{
public:
    // By default a poll every 20 ms, and 500 ms of rest after a failed one.
    explicit WorkerRig(const ReadThread::Timings &timings = TestTimings::worker(20, 500));
    ~WorkerRig();

    void start(const ConnectInfo &info, int prodMode, int prodType = Constant::prodVolt, bool modbus = true,
               bool alarm = true, bool analog = true);
    void stop();

    QSerialPort port;
    QThread thread;
    ReadThread worker;
    QObject receiver; // lives in the test's thread, so the signals arrive queued
    QStringList events;
};

// Takes standard output over while it lives, so that a test can read the worker's diagnostic
// lines ("readFloat Error", "No emit", "Error from close function").
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // The diagnostic lines printed so far, in order; the test log's own lines are left out.
    QStringList diagnostics();

private:
    QTemporaryFile file;
    int saved = -1;
};
