#include "workers/scanplan.h"

#include "line/charactertime.h"
#include "line/frame.h"
#include "line/linesettings.h"
#include "model/constant.h"

#include <algorithm>

const QVector<QSerialPort::Parity> scanParities = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                   QSerialPort::OddParity};

namespace {

QVector<ScanSetting> grid()
{
    QVector<ScanSetting> settings;
    for (const int baudRate : Constant::baudRate)
        for (const QSerialPort::Parity parity : scanParities)
            settings.append({baudRate, parity});
    return settings;
}

} // namespace

QuickScanOptions QuickScanOptions::on(const LineOptions &line)
{
    QuickScanOptions options;
    const int replyTimeoutMs = line.bounded().replyTimeoutMs;
    if (replyTimeoutMs > 0)
        options.turnaroundMs = replyTimeoutMs;
    return options;
}

ScanSetting ScanSetting::of(int baudRateIndex, int dataFrameIndex)
{
    return {Constant::baudRate.value(baudRateIndex, Constant::baudRate.first()),
            LineSettings::parityOf(dataFrameIndex)};
}

int ScanSetting::dataFrameIndex() const
{
    return 2 * std::max(0, int(scanParities.indexOf(parity)));
}

Timing lineTimedWait(const ScanSetting &setting, const QByteArray &request, int turnaroundMs)
{
    using namespace CharacterTime;
    const int requestMs = lineMs(request.size(), bitsPerCharacter(setting.parity, 1), setting.baudRate);
    const int replyMs =
        lineMs(Frame::expectedReplyLength(request), bitsPerCharacter(setting.parity, 2), setting.baudRate);
    return Timing{requestMs, turnaroundMs, replyMs};
}

ScanPlan ScanPlan::full(const ScanTimings &timings)
{
    ScanPlan plan;
    for (const ScanSetting &setting : grid())
        plan.passList.append({setting, DeviceId::first, DeviceId::last});
    plan.fixedWaits = timings;
    return plan;
}

ScanPlan ScanPlan::quick(const QuickScanOptions &options, const ScanSetting &current,
                         const std::optional<ScanSetting> &last)
{
    const int low = std::clamp(std::min(options.firstId, options.lastId), DeviceId::first, DeviceId::last);
    const int high = std::clamp(std::max(options.firstId, options.lastId), DeviceId::first, DeviceId::last);
    QVector<ScanSetting> order{current};
    if (last)
        order.append(*last);
    order.append(ScanSetting{});
    order += grid();

    ScanPlan plan;
    QVector<ScanSetting> taken;
    for (const ScanSetting &setting : std::as_const(order)) {
        const bool allowed = options.baudRates.contains(setting.baudRate) && options.parities.contains(setting.parity);
        if (!allowed || taken.contains(setting))
            continue;
        taken.append(setting);
        plan.passList.append({setting, low, high});
    }
    plan.turnaroundMs =
        std::clamp(options.turnaroundMs, LineOptions::minReplyTimeoutMs, LineOptions::maxReplyTimeoutMs);
    plan.stopAtFirst = options.stopAtFirst;
    return plan;
}

ScanPlan ScanPlan::idsOnly(const QuickScanOptions &options, const ScanSetting &setting)
{
    QuickScanOptions one = options;
    one.baudRates = {setting.baudRate};
    one.parities = {setting.parity};
    return quick(one, setting, std::nullopt);
}

QByteArray ScanPlan::probe(int id)
{
    return Frame::readRequest(id, probeRegister, 1);
}

int ScanPlan::probeCount() const
{
    int count = 0;
    for (const ScanPass &pass : passList)
        count += pass.probes();
    return count;
}

Timing ScanPlan::probeWait(const ScanSetting &setting) const
{
    return fixedWaits ? fixedWaits->probe : lineTimedWait(setting, probe(DeviceId::first), turnaroundMs);
}

Timing ScanPlan::infoWait(const ScanSetting &setting, const QByteArray &request) const
{
    return fixedWaits ? fixedWaits->info : lineTimedWait(setting, request, turnaroundMs);
}

RequestTimings ScanPlan::probeTimings(const ScanSetting &setting) const
{
    Timing wait = probeWait(setting);
    wait.probe = true;
    return RequestTimings::allAlike(wait);
}

RequestTimings ScanPlan::infoTimings(const ScanSetting &setting, int words) const
{
    // Every read of that many words takes the same time on the line, whatever its register.
    return RequestTimings::allAlike(infoWait(setting, Frame::readRequest(DeviceId::first, probeRegister, words)));
}

qint64 ScanPlan::silentMs() const
{
    qint64 ms = 0;
    for (const ScanPass &pass : passList)
        ms += qint64(pass.probes()) * probeWait(pass.setting).totalMs();
    return ms;
}
