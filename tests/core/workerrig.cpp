#include "workerrig.h"

#include "line/frame.h"
#include "model/constant.h"
#include "settings/writecommand.h"
#include "words.h"

#include <cstdio>
#include <unistd.h>

namespace {

const QStringList knownDiagnostics{"readFloat Error", "No emit", "Error from close function"};

template <typename T> QString joined(const QList<T> &values)
{
    QStringList texts;
    for (T v : values)
        texts << QString::number(v);
    return texts.join(' ');
}

QString number(const std::optional<float> &value)
{
    return value ? QString::number(double(*value)) : QString("unread");
}

QString configuration(const ConfigurationValues &v)
{
    const QString modbus =
        v.modbus ? QString("%1 %2 %3").arg(v.modbus->address).arg(v.modbus->baudRateIndex).arg(v.modbus->dataFrameIndex)
                 : QString("none");
    const QString alarm = v.alarm ? QString("%1 %2 %3 %4 %5 %6")
                                        .arg(v.alarm->quantityCode)
                                        .arg(v.alarm->activation)
                                        .arg(v.alarm->delay)
                                        .arg(v.alarm->latch)
                                        .arg(number(v.alarm->setpoint), number(v.alarm->hysteresis))
                                  : QString("none");
    return QString("%1 %2 %3 %4; %5; %6")
        .arg(v.displayMode)
        .arg(v.unit)
        .arg(v.tempOffset)
        .arg(v.relHumOffset)
        .arg(modbus, alarm);
}

QString output(const std::optional<AnalogOutput> &out)
{
    if (!out)
        return "none";
    return QString("%1 %2 %3 %4")
        .arg(out->upperRange)
        .arg(out->lowerRange)
        .arg(number(out->highScale), number(out->lowScale));
}

QString display(const DisplayValues &v)
{
    return QString("%1 %2; %3; %4; %5 %6")
        .arg(v.ch1Quantity)
        .arg(v.ch2Quantity)
        .arg(output(v.out1), output(v.out2))
        .arg(v.line3Quantity)
        .arg(v.filter);
}

} // namespace

WorkerRig::WorkerRig(const ReadThread::Timings &timings)
{
    worker.setTimings(timings);
    worker.moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, &worker, &ReadThread::run);

    QObject::connect(&worker, &ReadThread::readSignal, &receiver, [this](QList<double> m, QList<double> o) {
        events << QString("readSignal(%1; %2)").arg(joined(m), joined(o));
    });
    QObject::connect(&worker, &ReadThread::measSignal, &receiver,
                     [this](int ch1, int ch2) { events << QString("measSignal(%1, %2)").arg(ch1).arg(ch2); });
    QObject::connect(&worker, &ReadThread::configSignal, &receiver, [this](const ConfigurationValues &values) {
        events << QString("configSignal(%1)").arg(configuration(values));
    });
    QObject::connect(&worker, &ReadThread::displaySignal, &receiver, [this](const DisplayValues &values) {
        events << QString("displaySignal(%1)").arg(display(values));
    });
    QObject::connect(&worker, &ReadThread::analogSignal, &receiver, [this](QList<int> a, QList<int> b, QList<int> p) {
        events << QString("analogSignal(%1; %2; %3)").arg(joined(a), joined(b), joined(p));
    });
    QObject::connect(&worker, &ReadThread::writeSignal, &receiver, [this](int command, bool ok) {
        events << QString("writeSignal(%1, %2)").arg(WriteCommand::settingWord(command), ok ? "true" : "false");
    });
}

WorkerRig::~WorkerRig()
{
    stop();
}

void WorkerRig::start(const ConnectInfo &info, int prodMode, int prodType, bool modbus, bool alarm, bool analog)
{
    worker.setValue(info, prodMode, modbus, alarm, analog, prodType);
    thread.start();
}

void WorkerRig::stop()
{
    worker.close();
    thread.quit();
    thread.wait();
}

StdoutCapture::StdoutCapture()
{
    std::fflush(stdout);
    if (file.open()) {
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
}

StdoutCapture::~StdoutCapture()
{
    std::fflush(stdout);
    if (saved < 0)
        return;
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Hand on the test log's lines (a failure) that were printed meanwhile.
    QFile printed(file.fileName());
    if (!printed.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : printed.readAll().split('\n'))
        if (!line.isEmpty() && !knownDiagnostics.contains(QString::fromLatin1(line)))
            std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QStringList StdoutCapture::diagnostics()
{
    std::fflush(stdout);
    QFile printed(file.fileName());
    QStringList lines;
    if (!printed.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : printed.readAll().split('\n'))
        if (knownDiagnostics.contains(QString::fromLatin1(line)))
            lines << QString::fromLatin1(line);
    return lines;
}
