#include "workers/linepollthread.h"

#include "line/linename.h"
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
    const auto setPoller = [this](LinePoller *running) {
        const QMutexLocker lock(&mutex);
        poller = running;
    };
    thread = QThread::create([this, setPoller, portName, devices, accessCode, intervalMs, tap = runTap,
                              options = runOptions] {
        LinePoller poller(portName, devices, accessCode, intervalMs);
        poller.setTap(tap);
        poller.setLineOptions(options);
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
        poller.start();
        setPoller(&poller);
        skipMainDevice();
        // Ends at the thread's quit(), also one that came before it began.
        QEventLoop().exec();
        setPoller(nullptr);
    });
    thread->start();
}

void LinePollThread::setLineOptions(const LineOptions &options)
{
    runOptions = options;
    onPoller([options](LinePoller &running) { running.setLineOptions(options); });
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

bool LinePollThread::onPoller(std::function<void(LinePoller &)> call)
{
    const QMutexLocker lock(&mutex);
    if (!poller)
        return false;
    // The poller goes before its thread ends; a call posted to it then goes with it.
    LinePoller *target = poller;
    QMetaObject::invokeMethod(
        target, [target, call] { call(*target); }, Qt::QueuedConnection);
    return true;
}

bool LinePollThread::runBetweenTurns(Job job)
{
    return onPoller([this, job](LinePoller &on) {
        on.runBetweenTurns([this, job](const QString &portName, const LineClient &turns) {
            QMetaObject::invokeMethod(this, job(portName, turns), Qt::QueuedConnection);
        });
    });
}

void LinePollThread::setMainDevice(const std::optional<ConnectInfo> &device)
{
    {
        const QMutexLocker lock(&mutex);
        mainDevice = device;
    }
    skipMainDevice();
}

void LinePollThread::skipMainDevice()
{
    std::optional<ConnectInfo> skipped;
    {
        const QMutexLocker lock(&mutex);
        skipped = mainDevice;
    }
    onPoller([skipped](LinePoller &on) {
        for (int i = 0; i < on.deviceCount(); ++i) {
            const ConnectInfo device = on.device(i);
            on.skip(device,
                    skipped && skipped->sameDevice(device) && LineName::sameLine(skipped->portName, device.portName));
        }
    });
}

bool LinePollThread::reconnect(int device)
{
    return onPoller([device](LinePoller &on) { on.reconnect(device); });
}
