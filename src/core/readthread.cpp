#include "readthread.h"

#include "constant.h"
#include "diagnostics.h"
#include "floatreply.h"
#include "frame.h"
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

QList<double> zeros(int count)
{
    QList<double> list;
    for (int j = 0; j < count; ++j)
        list.append(0.0);
    return list;
}

} // namespace

ReadThread::ReadThread(QSerialPort &port, QObject *parent) : QObject(parent), serialConnect(port), transaction(port)
{
    qRegisterMetaType<QList<double>>();
    qRegisterMetaType<QList<int>>();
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
    deviceId = setup.info.id;
    // A run without a valid line opens no port: every request then fails, as with a silent device.
    lineValid = LineSettings::isValid(setup.info) && deviceId >= 1 && deviceId <= largestDeviceId;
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
        const QString reason = portFailed ? serialConnect.errorString() + "." : QString("The device is gone.");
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
    QList<double> outputs = zeros(2);
    // Every read is made, also after one has failed; only a stop cuts the poll short.
    bool ok = !reads.isEmpty();
    for (const FloatRead &r : reads) {
        if (!running())
            return;
        QList<double> values = zeros(r.count);
        ok = readFloat(deviceId, r.reg, r.count, values, false) && ok;
        measured += values;
    }
    if (!running())
        return;
    ok = readFloat(deviceId, Constant::output1, 2, outputs, true) && ok;
    if (ok) {
        emit readSignal(measured, outputs);
        pause(setup.timings.delayTime);
    } else {
        diagnostic("No emit");
        pause(setup.timings.failurePauseMs);
    }
}

std::optional<QByteArray> ReadThread::read(int id, int reg, int count)
{
    return transaction.run(Frame::readRequest(id, reg, count), setup.timings.read);
}

bool ReadThread::write(int id, int reg, quint16 data)
{
    return transaction.run(Frame::writeSingleRequest(id, reg, data), setup.timings.write).has_value();
}

bool ReadThread::writeMultiple(int id, int reg, const QVector<quint16> &data)
{
    return transaction.run(Frame::writeMultipleRequest(id, reg, data), setup.timings.writeMultiple).has_value();
}

bool ReadThread::readFloat(int id, int reg, int count, QList<double> &buffer, bool swap)
{
    const auto reply = transaction.run(Frame::floatReadRequest(id, reg, count), setup.timings.readFloat);
    return decodeFloatReply(reply, count, swap ? Values::WordOrder::CDAB : Values::WordOrder::ABCD, buffer);
}

std::optional<QVector<quint16>> ReadThread::readInt(int id, int reg, int count)
{
    const auto reply = read(id, reg, count);
    const auto words = reply ? Values::words(*reply, count) : std::nullopt;
    if (!words)
        diagnostic("Error from close function");
    return words;
}

bool ReadThread::appendWords(QList<int> &list, int reg, int count)
{
    const auto words = readInt(deviceId, reg, count);
    if (!words)
        return false;
    for (quint16 w : *words)
        list.append(w);
    return true;
}
