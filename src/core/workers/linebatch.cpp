#include "workers/linebatch.h"

#include "workers/linepollthread.h"

#include <QPointer>

LineBatch::LineBatch(LinePollThread &poller, const QVector<int> &indexes, const QVector<ConnectInfo> &devices,
                     const Profile::Contents &profile, quint16 accessCode, QObject *parent)
    : QObject(parent), poller(poller), indexes(indexes), devices(devices), profile(profile), accessCode(accessCode)
{
}

LineBatch::~LineBatch()
{
    *gone = true;
}

bool LineBatch::check()
{
    const QPointer<LineBatch> self(this);
    return forEach([self](int device, SettingsLine &line, const Profile::Contents &profile) {
        const BatchApply::Check check = BatchApply::check(line, profile);
        return std::function<void()>([self, device, check] {
            if (!self)
                return;
            emit self->checked(device, check);
            self->answered();
        });
    });
}

bool LineBatch::apply()
{
    const QPointer<LineBatch> self(this);
    return forEach([self](int device, SettingsLine &line, const Profile::Contents &profile) {
        const BatchApply::Outcome outcome = BatchApply::apply(line, profile);
        return std::function<void()>([self, device, outcome] {
            if (!self)
                return;
            if (!outcome.written.isEmpty())
                self->poller.reconnect(self->indexes.at(device));
            emit self->applied(device, outcome);
            self->answered();
        });
    });
}

bool LineBatch::forEach(const Work &work)
{
    if (!poller.isRunning())
        return false;
    waiting = int(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
        const bool queued = poller.runBetweenTurns([work, i, info = devices.at(i), profile = profile, code = accessCode,
                                                    gone = gone](const QString &portName, const LineClient &turns) {
            if (*gone)
                return std::function<void()>([] {});
            SettingsLine device(ConnectInfo{info.id, portName, info.baudRateIndex, info.dataFrameIndex}, code);
            // Its writes show in the line monitor and are retried as the polls are.
            device.line().follow(turns);
            return work(i, device, profile);
        });
        if (!queued)
            return false;
    }
    return true;
}

void LineBatch::answered()
{
    if (--waiting == 0)
        emit finished();
}
