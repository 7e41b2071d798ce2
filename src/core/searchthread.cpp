#include "searchthread.h"

#include "constant.h"
#include "diagnostics.h"
#include "frame.h"
#include "porterror.h"
#include "values.h"

#include <QSerialPort>

namespace {

// address485 holds the device's address, baud-rate index and data-frame index.
constexpr int settingsWords = 3;
constexpr int textWords = 8;

} // namespace

SearchThread::SearchThread(QSerialPort &port, QObject *parent) : QObject(parent), port(port), transaction(port)
{
    qRegisterMetaType<SearchResult>();
    qRegisterMetaType<ScanStatus>();
}

void SearchThread::setPlan(const ScanPlan &p)
{
    plan = p;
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
    const int probes = plan.probeCount();
    int progressCount = 0;
    qint64 msLeft = plan.silentMs();
    for (const ScanPass &pass : plan.passes()) {
        port.setBaudRate(pass.setting.baudRate);
        port.setParity(pass.setting.parity);
        const Timing wait = plan.probeWait(pass.setting);
        for (int id = pass.firstId; id <= pass.lastId; ++id) {
            if (closeFlag)
                return;
            ++progressCount;
            emit statusSignal(ScanStatus{pass.setting, id, progressCount, probes, msLeft});
            const bool answered = transaction.run(ScanPlan::probe(id), wait).has_value();
            msLeft -= wait.totalMs();
            emit progressSignal(progressCount * 100 / probes);
            if (!answered)
                continue;
            if (const auto record = readDevice(id, pass.setting)) {
                emit tableSignal(*record);
                if (plan.stopsAtFirst())
                    return;
            }
        }
    }
}

std::optional<SearchResult> SearchThread::readDevice(int id, const ScanSetting &setting)
{
    // Every request is sent even after one has failed, so a device always costs three.
    const auto info = [&](int reg, int words, auto parse) {
        const QByteArray request = Frame::readRequest(id, reg, words);
        const auto reply = transaction.run(request, plan.infoWait(setting, request));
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
