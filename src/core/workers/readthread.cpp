#include "workers/readthread.h"

#include "device/livereading.h"
#include "device/rejoin.h"
#include "line/diagnostics.h"
#include "line/linesettings.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "model/values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <utility>

namespace {

// How often a lost port is tried again.
constexpr int reopenIntervalMs = 1000;

} // namespace

ReadThread::ReadThread(QObject *parent) : QObject(parent)
{
    connect(&client, &LineClient::lost, this, &ReadThread::portLostSignal, Qt::DirectConnection);
    connect(&client, &LineClient::back, this, &ReadThread::portBackSignal, Qt::DirectConnection);
    // A device may have been power-cycled with its line, or another put in its place.
    connect(
        &client, &LineClient::back, this, [this] { rejoin = true; }, Qt::DirectConnection);
    qRegisterMetaType<QList<double>>();
    qRegisterMetaType<QList<int>>();
    qRegisterMetaType<ConfigurationValues>();
    qRegisterMetaType<DisplayValues>();
}

RequestTimings ReadThread::requestTimings(const Timings &timings)
{
    return {timings.read, timings.readFloat, timings.write, timings.writeMultiple};
}

void ReadThread::setTimings(const Timings &timings)
{
    QMutexLocker lock(&mutex);
    stored.timings = timings;
}

void ReadThread::setValue(const ConnectInfo &info, int prodMode, bool modbus, bool alarm, bool analog, int prodType)
{
    QMutexLocker lock(&mutex);
    stored.info = info;
    stored.prodMode = prodMode;
    stored.modbusFlag = modbus;
    stored.alarmFlag = alarm;
    stored.analogFlag = analog;
    stored.prodType = prodType;
}

void ReadThread::setIdentity(quint16 accessCode, const QString &serialNo)
{
    QMutexLocker lock(&mutex);
    stored.accessCode = accessCode;
    stored.serialNo = serialNo;
}

void ReadThread::setPage(int page)
{
    QMutexLocker lock(&mutex);
    readCommandIndex = page;
    requestQueued.wakeAll();
}

void ReadThread::setWriteCommand(int writeCommandIndex, const QList<double> &dataList)
{
    QMutexLocker lock(&mutex);
    pendingWrite = {writeCommandIndex, dataList};
    requestQueued.wakeAll();
}

void ReadThread::readStart(bool flag)
{
    QMutexLocker lock(&mutex);
    readFlag = flag;
}

void ReadThread::close()
{
    // A close that comes after the thread's start() but before run() has begun must not be
    // lost when run() then sets runFlag: the thread's interruption flag, which start() clears,
    // carries it over.
    QThread *polling = thread();
    if (polling && polling != QCoreApplication::instance()->thread())
        polling->requestInterruption();
    QMutexLocker lock(&mutex);
    runFlag = false;
    requestQueued.wakeAll();
}

bool ReadThread::running()
{
    QMutexLocker lock(&mutex);
    // The polling thread's flag, also when asked from within a group on the line's thread.
    return runFlag && !thread()->isInterruptionRequested();
}

bool ReadThread::pollEnabled()
{
    QMutexLocker lock(&mutex);
    return readFlag;
}

int ReadThread::takePage()
{
    QMutexLocker lock(&mutex);
    return std::exchange(readCommandIndex, 0);
}

ReadThread::WriteRequest ReadThread::takeWriteCommand()
{
    QMutexLocker lock(&mutex);
    return std::exchange(pendingWrite, WriteRequest());
}

void ReadThread::pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    QMutexLocker lock(&mutex);
    while (runFlag && !QThread::currentThread()->isInterruptionRequested() && readCommandIndex == 0 &&
           pendingWrite.writeCommandIndex == 0) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return;
        requestQueued.wait(&mutex, quint64(left));
    }
}

void ReadThread::run()
{
    {
        QMutexLocker lock(&mutex);
        runFlag = true;
        setup = stored;
    }
    product = ProductShape::of(setup.prodType, setup.prodMode);
    lineValid = LineSettings::isValid(setup.info) && DeviceId::isValid(setup.info.id);
    lastValid.start();
    rejoin = false;
    replaced = false;

    for (;;) {
        if (replaced)
            pause(setup.timings.suspendedPassMs);
        else if (rejoin && setup.accessCode) {
            if (!rejoinDevice())
                pause(reopenIntervalMs);
        } else if (!pollEnabled())
            pause(setup.timings.suspendedPassMs);
        else if (!poll())
            pause(reopenIntervalMs);
        if (const int page = takePage())
            onLine([&] { readCommand(page); });
        const WriteRequest request = takeWriteCommand();
        if (request.writeCommandIndex != 0)
            onLine([&] { writeCommand(request); });
        if (!running())
            break;
    }
    client.leave();
}

bool ReadThread::onLine(const std::function<void()> &body)
{
    if (!lineValid)
        return false;
    const bool ran = client.run(setup.info, [&](ModbusLine &line) {
        device.emplace(line, setup.info.id, requestTimings(setup.timings));
        if (setup.accessCode)
            device->setAccessCode(*setup.accessCode);
        body();
    });
    device.reset();
    return ran;
}

bool ReadThread::poll()
{
    // Only a stop cuts the poll short; it then shows nothing.
    bool cut = false;
    const auto goOn = [&] {
        cut = !running();
        return !cut;
    };
    std::optional<LiveReading> reading;
    if (!onLine([&] { reading = LivePoll::poll(*device, setup.prodMode, goOn); }))
        return false;
    if (cut)
        return true;
    if (reading) {
        QList<double> measured;
        for (const float value : reading->measured)
            measured.append(value);
        emit readSignal(measured, {reading->out1, reading->out2});
        lastValid.start();
        pause(setup.timings.delayTime);
    } else {
        diagnostic("No emit");
        rejoin = setup.accessCode && lastValid.elapsed() >= Rejoin::lostAfterMs;
        pause(setup.timings.failurePauseMs);
    }
    return true;
}

bool ReadThread::rejoinDevice()
{
    std::optional<Rejoin::Outcome> outcome;
    if (!onLine([&] { outcome = Rejoin::check(*device, *setup.accessCode, setup.serialNo); }))
        return false;
    switch (*outcome) {
    case Rejoin::Outcome::Same:
        rejoin = false;
        lastValid.start();
        break;
    case Rejoin::Outcome::Other:
        replaced = true;
        emit otherDeviceSignal();
        break;
    case Rejoin::Outcome::NoAnswer:
        pause(setup.timings.failurePauseMs);
        break;
    }
    return true;
}

bool ReadThread::appendWords(QList<int> &list, int reg, int count)
{
    const auto words = device->words(reg, count);
    if (!words) {
        diagnostic("Error from close function");
        return false;
    }
    for (quint16 w : *words)
        list.append(w);
    return true;
}
