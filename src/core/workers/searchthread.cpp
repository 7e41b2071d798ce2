#include "workers/searchthread.h"

#include "device/requests.h"
#include "line/diagnostics.h"
#include "line/linesettings.h"
#include "line/porterror.h"
#include "model/constant.h"

#include <QSerialPort>

namespace {

// address485 holds the device's address, baud-rate index and data-frame index.
constexpr int settingsWords = 3;

template <typename T> T noted(T value)
{
    if (!value)
        diagnostic("search error");
    return value;
}

} // namespace

SearchThread::SearchThread(QSerialPort &port, QObject *parent) : QObject(parent), port(port)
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
    if (LineSettings::open(port)) {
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
        const RequestTimings wait = plan.probeTimings(pass.setting);
        for (int id = pass.firstId; id <= pass.lastId; ++id) {
            if (closeFlag)
                return;
            ++progressCount;
            emit statusSignal(ScanStatus{pass.setting, id, progressCount, probes, msLeft});
            const bool answered = Requests(scanLine, id, wait).word(ScanPlan::probeRegister).has_value();
            msLeft -= wait.words.totalMs();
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
    // Each read waits as long as its own reply takes on the line. Every request is sent even
    // after one has failed, so a device always costs three.
    const auto device = [&](int words) { return Requests(scanLine, id, plan.infoTimings(setting, words)); };
    const auto settings = noted(device(settingsWords).words(Constant::address485, settingsWords));
    const auto model = noted(device(Requests::textWords).text(Constant::modelName));
    const auto serialNo = noted(device(Requests::textWords).text(Constant::serialNo));
    if (!settings || !model || !serialNo)
        return std::nullopt;
    return SearchResult{settings->at(0), settings->at(1), settings->at(2), *model, *serialNo};
}
