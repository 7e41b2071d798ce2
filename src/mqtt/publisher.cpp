#include "publisher.h"

#include "cafile.h"
#include "devicepublisher.h"

#include <QDir>
#include <utility>
#include <vector>

namespace Mqtt {

QString deviceQueueDirectory(const QString &queueDirectory, const QString &serial)
{
    QString name = topicLevel(serial);
    // Neither . nor .. nor hidden.
    if (name.startsWith('.'))
        name[0] = '_';
    return QDir(queueDirectory).filePath(name);
}

Publisher::Publisher(const PublisherOptions &o, QObject *parent) : QObject(parent), options(o)
{
    qRegisterMetaType<Reading>();
    qRegisterMetaType<DeviceInfo>();
    thread.setObjectName("mqtt");
}

Publisher::~Publisher()
{
    stop();
}

bool Publisher::start(QString *error)
{
    const auto fail = [error](const QString &why) {
        *error = why;
        return false;
    };
    if (!checkPrefix(options.prefix, error))
        return false;
    if (options.host.isEmpty())
        return fail("no broker host");
    if (options.port < 1 || options.port > 65535)
        return fail(QString("broker port %1 is not 1 to 65535").arg(options.port));
    if (options.queueDirectory.isEmpty())
        return fail("no queue directory");
    if (!QDir().mkpath(options.queueDirectory))
        return fail(QString("queue directory %1: cannot create it").arg(options.queueDirectory));
    if (!options.caFile.isEmpty()) {
        if (const QString problem = caFileProblem(options.caFile); !problem.isEmpty())
            return fail(problem);
    }
    if (context)
        return true;
    context = std::make_unique<QObject>();
    context->moveToThread(&thread);
    thread.start();
    return true;
}

void Publisher::publishInfo(const DeviceInfo &info)
{
    onDevice(info.serial, [info](DevicePublisher &device) { device.setInfo(info); });
}

void Publisher::publishReading(const Reading &reading)
{
    onDevice(reading.serial, [reading](DevicePublisher &device) { device.add(reading); });
}

void Publisher::onDevice(const QString &serial, const std::function<void(DevicePublisher &)> &work)
{
    if (!context)
        return;
    QMetaObject::invokeMethod(
        context.get(),
        [this, serial, work] {
            if (DevicePublisher *d = device(serial))
                work(*d);
        },
        Qt::QueuedConnection);
}

void Publisher::stop()
{
    if (!context)
        return;
    std::vector<std::pair<QString, qint64>> dropped;
    QMetaObject::invokeMethod(
        context.get(),
        [this, &dropped] {
            for (auto &entry : devices) {
                entry.second->stop();
                if (entry.second->dropped() > 0)
                    dropped.emplace_back(entry.second->serial(), entry.second->dropped());
            }
            devices.clear();
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    context.reset();
    // Said here, on the caller's thread: its event loop may have ended.
    for (const auto &[serial, count] : dropped)
        emit problem(serial, QString("%1 readings were dropped from the full queue in all").arg(count));
}

DevicePublisher *Publisher::device(const QString &serial)
{
    const QString level = topicLevel(serial);
    const auto at = devices.find(level);
    if (at != devices.end())
        return at->second.get();
    if (failed.count(level))
        return nullptr;
    auto created =
        std::make_unique<DevicePublisher>(options, serial, deviceQueueDirectory(options.queueDirectory, serial));
    connect(
        created.get(), &DevicePublisher::connectionChanged, this,
        [this, serial](bool connected, const QString &reason) { emit connectionChanged(serial, connected, reason); });
    connect(created.get(), &DevicePublisher::problem, this,
            [this, serial](const QString &message) { emit problem(serial, message); });
    connect(created.get(), &DevicePublisher::queueChanged, this,
            [this, serial](int held, qint64 dropped) { emit queueChanged(serial, held, dropped); });
    QString error;
    if (!created->start(&error)) {
        // Said once; the device's readings are not published from then on.
        failed[level] = error;
        emit problem(serial, error + ": its readings are not published");
        return nullptr;
    }
    return devices.emplace(level, std::move(created)).first->second.get();
}

} // namespace Mqtt
