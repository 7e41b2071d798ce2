#include "linefeed.h"
#include "mainwindow.h"
#include "search.h"

#include <QThread>

Main::~Main()
{
    threadStop();
    // The window's tap goes with its fields, before its children: the scan, whose line reports
    // to it, and the feed that watches it go first.
    delete SearchWindow;
    delete lineFeed;
}

void Main::setWorkerTimings(const ReadThread::Timings &timings)
{
    readThread->setTimings(timings);
}

void Main::startPolling(const ConnectInfo &info)
{
    // The worker is stopped: Device > Connect stopped it before the dialog opened.
    readThread->setValue(info, device.product.prodMode, device.hasModbusSettings(), device.hasAlarm(),
                         device.hasAnalogOutputs(), device.product.prodType);
    readThread->setIdentity(sequence->code(), device.info.serialNo);
    thread->start();
}

void Main::connectToOther()
{
    const ConnectInfo info = connection;
    leaveConnectedState();
    connect(info);
}

void Main::threadStop()
{
    // close() also ends the worker's pause, so this waits for one transaction at most, plus the
    // page read and write command still pending.
    readThread->close();
    thread->quit();
    thread->wait();
}
