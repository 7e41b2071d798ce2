#pragma once

#include "line/connectinfo.h"
#include "settings/batchapply.h"
#include "settings/profile.h"

#include <QObject>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

class LinePollThread;

// A profile for several transmitters of a line that a LinePollThread polls: each device's check,
// then its Apply, each a job of its own between the poller's turns, so that the other devices'
// readings go on meanwhile. The devices go in their order; a device that fails is named in its
// outcome and the next one still gets its turn. A device that took writes is connected to again,
// so that its row shows the settings it has now.
//
//     LineBatch batch(poller, {indexes}, devices, profile, accessCode);
//     connect(&batch, &LineBatch::checked, ...);
//     batch.check(); ... batch.apply();
class LineBatch : public QObject
{
    Q_OBJECT

public:
    // indexes: each device's place in the poller's list; devices: its ID and line settings.
    LineBatch(LinePollThread &poller, const QVector<int> &indexes, const QVector<ConnectInfo> &devices,
              const Profile::Contents &profile, quint16 accessCode, QObject *parent = nullptr);
    // The devices whose turn has not come are left alone.
    ~LineBatch() override;

    // False, with nothing done, when the poller does not poll.
    bool check();
    bool apply();
    int deviceCount() const { return int(devices.size()); }

signals:
    // device: its place in this batch.
    void checked(int device, const BatchApply::Check &check);
    void applied(int device, const BatchApply::Outcome &outcome);
    // Every device of the check or Apply has its answer.
    void finished();

private:
    // Work on one device on the poller's thread, which returns what to do with its result on
    // the batch's thread.
    using Work = std::function<std::function<void()>(int device, SettingsLine &line, const Profile::Contents &profile)>;
    // Queues work for each device; false when the poller does not poll.
    bool forEach(const Work &work);
    // A device's answer came; the last one finishes.
    void answered();

    LinePollThread &poller;
    const QVector<int> indexes;
    const QVector<ConnectInfo> devices;
    const Profile::Contents profile;
    const quint16 accessCode;
    int waiting = 0;
    // Set when the batch goes; read by the jobs on the poller's thread.
    const std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
};
