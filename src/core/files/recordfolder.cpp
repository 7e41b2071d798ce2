#include "files/recordfolder.h"

RecordFolder::RecordFolder(const QString &folder, Rotation rotation, Report report)
    : folder(folder), rotation(rotation), report(std::move(report))
{
    QObject::connect(&syncCheck, &QTimer::timeout, [this] { checkSyncs(); });
    syncCheck.start(syncIntervalMs);
}

void RecordFolder::connected(int index, const QString &name, int id, const QString &serial, const QStringList &columns)
{
    Device &device = devices[index];
    device.name = name;
    if (device.file.fits(serial, columns))
        return;
    device.id = id;
    device.serial = serial;
    device.columns = columns;
    openFile(device, QDateTime::currentDateTime());
}

void RecordFolder::openFile(Device &device, const QDateTime &start)
{
    closeFile(device);
    QString error;
    if (device.file.open(folder, device.id, device.serial, device.columns, start, &error)) {
        device.syncCopy = syncs.add(device.file.handle(), device.file.path());
        report(QString("%1: writing %2").arg(device.name, device.file.path()), false);
    } else
        report(QString("%1: %2; its readings are not written").arg(device.name, error), true);
}

bool RecordFolder::rotationDue(const Device &device, const QDateTime &time) const
{
    return (rotation.daily && time.date() != device.file.openedOn()) ||
           (rotation.maxBytes > 0 && device.file.size() >= rotation.maxBytes);
}

void RecordFolder::reading(int index, const QVector<float> &values, const QDateTime &time)
{
    Device &device = devices.at(index);
    if (device.file.isOpen() && rotationDue(device, time))
        openFile(device, time);
    if (!device.file.isOpen()) {
        ++device.lost;
        return;
    }
    QString error;
    const bool written = device.file.append(values, time, &error);
    if (written == !device.waiting)
        return;
    device.waiting = !written;
    if (!written)
        report(QString("%1: %2; its readings wait (up to %3) until they can be written")
                   .arg(device.name, error)
                   .arg(RecordFile::maxWaiting),
               false);
    else
        report(QString("%1: writing %2 again; %3 readings were dropped meanwhile")
                   .arg(device.name, device.file.path())
                   .arg(device.file.lost()),
               false);
}

QString RecordFolder::path(int index) const
{
    const auto found = devices.find(index);
    return found == devices.end() || !found->second.file.isOpen() ? QString() : found->second.file.path();
}

void RecordFolder::checkSyncs()
{
    for (const QString &failure : syncs.takeFailures())
        report(QString("%1; the file is no longer synced").arg(failure), false);
}

void RecordFolder::closeFile(Device &device)
{
    if (!device.file.isOpen())
        return;
    syncs.release(device.syncCopy);
    QString error;
    if (!device.file.close(&error))
        report(error, false);
    device.lost += device.file.lost();
    device.waiting = false;
}

qint64 RecordFolder::finish()
{
    syncCheck.stop();
    qint64 lost = 0;
    for (auto &[index, device] : devices) {
        closeFile(device);
        if (device.lost > 0)
            report(QString("%1: %2 readings were not written to its file").arg(device.name).arg(device.lost), false);
        lost += device.lost;
    }
    checkSyncs();
    return lost;
}
