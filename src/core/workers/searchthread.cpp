#include "workers/searchthread.h"

#include "device/requests.h"
#include "line/diagnostics.h"
#include "model/constant.h"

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

SearchThread::SearchThread(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<SearchResult>();
    qRegisterMetaType<ScanStatus>();
}

void SearchThread::setPlan(const ScanPlan &p)
{
    plan = p;
}

void SearchThread::setPort(const QString &name)
{
    portName = name;
}

void SearchThread::close()
{
    closeFlag = true;
}

void SearchThread::run()
{
    closeFlag = false;
    scan();
    client.leave();
    emit finishSignal();
    emit finishThreadSignal();
}

void SearchThread::scan()
{
    const int probes = plan.probeCount();
    int progressCount = 0;
    qint64 msLeft = plan.silentMs();
    for (const ScanPass &pass : plan.passes()) {
        const RequestTimings wait = plan.probeTimings(pass.setting);
        const ConnectInfo line{0, portName, int(Constant::baudRate.indexOf(pass.setting.baudRate)),
                               pass.setting.dataFrameIndex()};
        for (int id = pass.firstId; id <= pass.lastId; ++id) {
            if (closeFlag)
                return;
            ++progressCount;
            emit statusSignal(ScanStatus{pass.setting, id, progressCount, probes, msLeft});
            std::optional<SearchResult> record;
            QString why;
            const bool ran = client.run(
                line,
                [&](ModbusLine &on) {
                    if (Requests(on, id, wait).word(ScanPlan::probeRegister))
                        record = readDevice(on, id, pass.setting);
                },
                &why);
            if (!ran) {
                emit errorSignal(why);
                return;
            }
            msLeft -= wait.words.totalMs();
            emit progressSignal(progressCount * 100 / probes);
            if (record) {
                emit tableSignal(*record);
                if (plan.stopsAtFirst())
                    return;
            }
        }
    }
}

std::optional<SearchResult> SearchThread::readDevice(ModbusLine &line, int id, const ScanSetting &setting)
{
    // Each read waits as long as its own reply takes on the line. Every request is sent even
    // after one has failed, so a device always costs three.
    const auto device = [&](int words) { return Requests(line, id, plan.infoTimings(setting, words)); };
    const auto settings = noted(device(settingsWords).words(Constant::address485, settingsWords));
    const auto model = noted(device(Requests::textWords).text(Constant::modelName));
    const auto serialNo = noted(device(Requests::textWords).text(Constant::serialNo));
    if (!settings || !model || !serialNo)
        return std::nullopt;
    return SearchResult{settings->at(0), settings->at(1), settings->at(2), *model, *serialNo};
}
