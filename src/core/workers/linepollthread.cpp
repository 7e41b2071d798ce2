#include "workers/linepollthread.h"

#include "workers/linepoller.h"

#include <QCoreApplication>
#include <QEventLoop>

LinePollThread::LinePollThread(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<ConnectInfo>();
    qRegisterMetaType<DeviceModel>();
    qRegisterMetaType<LiveReading>();
    qRegisterMetaType<LineCounters>();
}

LinePollThread::~LinePollThread()
{
    stop();
}

bool LinePollThread::isRunning() const
{
    return thread && thread->isRunning();
}

void LinePollThread::start(const QString &portName, const QVector<ConnectInfo> &devices, quint16 accessCode,
                           int intervalMs)
{
    stop();
    thread = QThread::create([this, portName, devices, accessCode, intervalMs] {
        LinePoller poller(portName, devices, accessCode, intervalMs);
        QString why;
        if (!poller.open(&why)) {
            QMetaObject::invokeMethod(
                this, [this, why] { emit refused(why); }, Qt::QueuedConnection);
            return;
        }
        connect(&poller, &LinePoller::connected, this, &LinePollThread::connected);
        connect(&poller, &LinePoller::reading, this, &LinePollThread::reading);
        connect(&poller, &LinePoller::lost, this, &LinePollThread::lost);
        connect(&poller, &LinePoller::counted, this, &LinePollThread::counted);
        connect(&poller, &LinePoller::portLost, this, &LinePollThread::portLost);
        connect(&poller, &LinePoller::portBack, this, &LinePollThread::portBack);
        {
            QMutexLocker lock(&mutex);
            running = &poller;
        }
        passMainDevice();
        poller.start();
        // Ends at the thread's quit(), also one that came before it began.
        QEventLoop().exec();
        QMutexLocker lock(&mutex);
        running = nullptr;
    });
    thread->start();
}

void LinePollThread::setMainDevice(const std::optional<ConnectInfo> &device)
{
    {
        QMutexLocker lock(&mutex);
        mainDevice = device;
    }
    passMainDevice();
}

void LinePollThread::passMainDevice()
{
    QMutexLocker lock(&mutex);
    if (!running)
        return;
    LinePoller *poller = running;
    const std::optional<ConnectInfo> skipped = mainDevice;
    // On the poller's thread, between its turns; the poller is still there, as it goes only
    // after its event loop has ended.
    QMetaObject::invokeMethod(poller, [poller, skipped] {
        for (int i = 0; i < poller->deviceCount(); ++i) {
            const ConnectInfo device = poller->device(i);
            poller->skip(device, skipped && skipped->portName == device.portName && skipped->sameDevice(device));
        }
    });
}

void LinePollThread::stop()
{
    if (!thread)
        return;
    thread->quit();
    thread->wait();
    // What the run sent on its way is not delivered any more.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    delete thread;
    thread = nullptr;
}
