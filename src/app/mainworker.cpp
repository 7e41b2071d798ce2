#include "main.h"

#include <QSerialPort>
#include <QThread>

namespace {

// How often threadStop repeats its request while it waits: a close() that comes before the run
// has begun is undone when the run begins, so it is made again until the thread has finished.
constexpr unsigned long stopRepeatMs = 20;

} // namespace

Main::~Main()
{
    threadStop();
}

void Main::setWorkerTimings(const ReadThread::Timings &timings)
{
    readThread->setTimings(timings);
}

void Main::startPolling(const ConnectInfo &info)
{
    readThread->setValue(info, prodMode, modbusFlag, alarmFlag, analogFlag, prodType);
    thread->start();
}

void Main::threadStop()
{
    // close() also ends the worker's pause, so this waits for one transaction at most, plus the
    // page read and write command still pending.
    readThread->close();
    thread->quit();
    while (!thread->wait(stopRepeatMs))
        readThread->close();
}
