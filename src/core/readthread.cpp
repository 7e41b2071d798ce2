#include "readthread.h"

#include "constant.h"
#include "diagnostics.h"
#include "linesettings.h"
#include "porterror.h"
#include "values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>
#include <utility>

namespace {

constexpr int largestDeviceId = 247;
// How often a lost port is tried again.
constexpr int reopenIntervalMs = 1000;

struct FloatRead
{
    int reg;
    int count;
};

// The reads of the measured values of a mode, all in word order ABCD; nothing for a mode
// outside 0 to 5.
QVector<FloatRead> measurementReads(int prodMode)
{
    switch (prodMode) {
    case Constant::normalMode:
    case Constant::dpMode:
    case Constant::advanceMode:
        return {{Constant::tempFloat, Constant::measureNumber.at(prodMode)}};
    case 3:
        return {{Constant::tempFloat, Constant::measureNumber.at(3)}, {Constant::ppmvFloat, 2}};
    case 4:
        return {{Constant::tempFloat, 1}};
    case 5:
        return {{Constant::relHumFloat, 1}};
    default:
        return {};
    }
}

} // namespace

ReadThread::ReadThread(QSerialPort &port, QObject *parent)
    : QObject(parent), serialConnect(port), transaction(port), device(transaction, 999, requestTimings(Timings()))
{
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
    return runFlag && !QThread::currentThread()->isInterruptionRequested();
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
    Q_ASSERT_X(serialConnect.thread() == QThread::currentThread(), "ReadThread::run",
               "the port must live in the polling thread");
    {
        QMutexLocker lock(&mutex);
        runFlag = true;
        setup = stored;
    }
    product = ProductShape::of(setup.prodType, setup.prodMode);
    device = Requests(transaction, setup.info.id, requestTimings(setup.timings));
    // A run without a valid line opens no port: every request then fails, as with a silent device.
    lineValid = LineSettings::isValid(setup.info) && device.id() >= 1 && device.id() <= largestDeviceId;
    portFailed = false;
    portLost = false;
    const QMetaObject::Connection failures = connect(
        &serialConnect, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) { portFailed = portFailed || PortError::isFailure(error); },
        Qt::DirectConnection);
    if (lineValid) {
        LineSettings::apply(serialConnect, setup.info);
        serialConnect.open(QIODevice::ReadWrite);
    }

    for (;;) {
        if (!portUp())
            pause(reopenIntervalMs);
        else if (pollEnabled())
            poll();
        else
            pause(setup.timings.suspendedPassMs);
        if (const int page = takePage())
            readCommand(page);
        const WriteRequest request = takeWriteCommand();
        if (request.writeCommandIndex != 0)
            writeCommand(request);
        if (!running())
            break;
    }
    disconnect(failures);
    serialConnect.close();
}

bool ReadThread::portUp()
{
    if (!lineValid)
        return true;
    if (serialConnect.isOpen() && !portFailed && QFileInfo::exists(PortError::location(serialConnect)))
        return true;
    if (serialConnect.isOpen()) {
        const QString reason = portFailed ? serialConnect.errorString() + "." : tr("The device is gone.");
        serialConnect.close();
        portFailed = false;
        if (!std::exchange(portLost, true))
            emit portLostSignal(reason);
        return false;
    }
    // Requests queued meanwhile fail at once on the closed port, as they would on a silent line.
    if (!serialConnect.open(QIODevice::ReadWrite)) {
        if (!std::exchange(portLost, true))
            emit portLostSignal(PortError::openFailure(serialConnect));
        return false;
    }
    portFailed = false;
    if (std::exchange(portLost, false))
        emit portBackSignal();
    return true;
}

void ReadThread::poll()
{
    const QVector<FloatRead> reads = measurementReads(setup.prodMode);
    QList<double> measured;
    // Every read is made, also after one has failed; only a stop cuts the poll short.
    bool ok = !reads.isEmpty();
    for (const FloatRead &r : reads) {
        if (!running())
            return;
        const auto values = device.floats(r.reg, r.count, Values::WordOrder::ABCD);
        ok = values && ok;
        for (float value : values.value_or(QVector<float>()))
            measured.append(value);
    }
    if (!running())
        return;
    const auto channels = device.floats(Constant::output1, 2, Values::WordOrder::CDAB);
    ok = channels && ok;
    if (ok) {
        emit readSignal(measured, {channels->at(0), channels->at(1)});
        pause(setup.timings.delayTime);
    } else {
        diagnostic("No emit");
        pause(setup.timings.failurePauseMs);
    }
}

bool ReadThread::appendWords(QList<int> &list, int reg, int count)
{
    const auto words = device.words(reg, count);
    if (!words) {
        diagnostic("Error from close function");
        return false;
    }
    for (quint16 w : *words)
        list.append(w);
    return true;
}
