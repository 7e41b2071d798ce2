#pragma once

#include "model/constant.h"
#include "model/values.h"
#include "registerpeer.h"
#include "testtimings.h"
#include "workers/readthread.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QSerialPort>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

// The line to a register peer that the worker tests use: 115200 baud, the shortest silence
// between requests.
inline ConnectInfo fastLine(const RegisterPeer &peer)
{
    return peer.info(4);
}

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
