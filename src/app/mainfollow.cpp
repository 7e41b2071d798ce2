// Following the device after a "Modbus connect" Apply: it takes its new address and line
// settings once it has answered the command, so the connection moves with it. The product and
// the pages stay as they are (the change touches neither), and so does the record: it is the
// same device. The first reading at the new settings shows it answers there.
#include "lineoverview.h"
#include "linkhealth.h"
#include "mainwindow.h"
#include "model/constant.h"

#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {

QString where(const ConnectInfo &info)
{
    return Main::tr("ID %1 at %2").arg(info.id).arg(LinkHealth::lineName(info));
}

} // namespace

void Main::setUpFollow()
{
    followTimer = new QTimer(this);
    followTimer->setSingleShot(true);
    // Never sooner than promised: a coarse timer may fire a little early.
    followTimer->setTimerType(Qt::PreciseTimer);
    followTimer->setInterval(followAnswerMs);
    // Armed when the polling run at the new settings has begun: a reading still queued from
    // the run before cannot count as the device's answer.
    connect(thread.get(), &QThread::started, this, [this] {
        if (std::exchange(followArming, false))
            followTimer->start();
    });
    connect(readThread.get(), &ReadThread::readSignal, this, [this] {
        if (!followTimer->isActive())
            return;
        followTimer->stop();
        statusBar()->showMessage(tr("Device %1 answers").arg(where(connection)));
    });
    connect(followTimer, &QTimer::timeout, this, [this] {
        QMessageBox::warning(this, tr("Error"),
                             tr("Device %1 does not answer on %2 after the Modbus connect change (before: %3). "
                                "Polling goes on at the new settings.")
                                 .arg(where(connection), connection.portName, where(followedFrom)));
    });
}

void Main::noteModbusChange(const ConnectInfo &to)
{
    followTo = to;
}

void Main::followDevice()
{
    if (!connectFlag || !followTo)
        return;
    followedFrom = connection;
    connection = *std::exchange(followTo, std::nullopt);
    threadStop();
    if (device.configuration.modbus)
        *device.configuration.modbus = {quint16(connection.id), quint16(connection.baudRateIndex),
                                        quint16(connection.dataFrameIndex)};
    setWindowTitle(tr("%1 Device ID %2*").arg(title).arg(connection.id));
    linkHealth->follow(connection);
    lineOverview->setMainDevice(connection);
    followArming = true;
    startPolling(connection);
}

void Main::stopFollowing()
{
    followTo.reset();
    followArming = false;
    followTimer->stop();
}
