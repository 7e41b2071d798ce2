#include "searchthread.h"

#include "constant.h"
#include "diagnostics.h"
#include "frame.h"
#include "porterror.h"
#include "values.h"

#include <QSerialPort>

namespace {

// Scan order: baud rate outermost, then parity, then ID.
constexpr QSerialPort::Parity scanParity[] = {QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity};

// The probe reads one word that every transmitter holds.
constexpr int probeRegister = Constant::ch1_upperOutRange;
constexpr int probeWords = 1;
// address485 holds the device's address, baud-rate index and data-frame index.
constexpr int settingsWords = 3;
constexpr int textWords = 8;

int percent(int probes)
{
    return probes * 100 / SearchThread::probesPerScan;
}

} // namespace

SearchThread::SearchThread(QSerialPort &port, QObject *parent) : QObject(parent), port(port), transaction(port)
{
    qRegisterMetaType<SearchResult>();
}

void SearchThread::setTimings(const Timings &t)
{
    timings = t;
}

void SearchThread::close()
{
    closeFlag = true;
}

void SearchThread::run()
{
    closeFlag = false;
    if (port.open(QIODevice::ReadWrite)) {
        scan();
        port.close();
    } else {
        emit errorSignal(PortError::openFailure(port));
    }
    emit finishSignal();
    emit finishThreadSignal();
}

void SearchThread::scan()
{
    int progressCount = 0;
    for (const int baudRate : Constant::baudRate) {
        port.setBaudRate(baudRate);
        for (const QSerialPort::Parity parity : scanParity) {
            port.setParity(parity);
            for (int id = firstId; id <= lastId; ++id) {
                if (closeFlag)
                    return;
                ++progressCount;
                const bool answered = request(id, probeRegister, probeWords, timings.probe).has_value();
                emit progressSignal(percent(progressCount));
                if (!answered)
                    continue;
                if (const auto record = readDevice(id))
                    emit tableSignal(*record);
            }
        }
    }
}

std::optional<SearchResult> SearchThread::readDevice(int id)
{
    // Every request is sent even after one has failed, so a device always costs three.
    const auto info = [&](int reg, int words, auto parse) {
        const auto reply = request(id, reg, words, timings.info);
        const auto value = reply ? parse(*reply) : std::nullopt;
        if (!value)
            diagnostic("search error");
        return value;
    };
    const auto settings = info(Constant::address485, settingsWords,
                               [](const QByteArray &reply) { return Values::words(reply, settingsWords); });
    const auto model = info(Constant::modelName, textWords, Values::text);
    const auto serialNo = info(Constant::serialNo, textWords, Values::text);
    if (!settings || !model || !serialNo)
        return std::nullopt;
    return SearchResult{settings->at(0), settings->at(1), settings->at(2), *model, *serialNo};
}

std::optional<QByteArray> SearchThread::request(int id, int reg, int words, const Timing &timing)
{
    return transaction.run(Frame::readRequest(id, reg, words), timing);
}
