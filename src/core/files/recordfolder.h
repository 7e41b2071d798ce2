#pragma once

#include "files/backgroundsync.h"
#include "files/recordfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <functional>
#include <map>

// One record file per device in a folder (RecordFile), the files of ruvi-cli log --csv and of
// the line overview's log: each row is written as it comes, so a kill loses at most the row being
// written; the files are synced to the disk every few seconds on a thread of their own and when
// the log ends, so a slow disk never holds up the line. Rows that a file cannot take (a full
// disk) wait and are written once it can; that is said once when it starts and once when it
// ends. A file makes way for a new one as the rotation says.
//
//     RecordFolder files(folder, {}, [](const QString &message, bool warning) { ... });
//     files.connected(0, "device 1", 1, serial, LivePoll::columns(model));
//     files.reading(0, LivePoll::values(reading), time);
//     files.finish();
class RecordFolder
{
public:
    static constexpr int syncIntervalMs = 5000;

    // When a file makes way for a new one, between two rows: at local midnight (daily), once it
    // holds maxBytes; never with neither.
    struct Rotation
    {
        bool daily = false;
        qint64 maxBytes = 0;
    };
    // What happened to the files, in words that name the device ("device 1: writing ...");
    // warning for a device whose readings are not written.
    using Report = std::function<void(const QString &message, bool warning)>;

    RecordFolder(const QString &folder, Rotation rotation, Report report);
    RecordFolder(const RecordFolder &) = delete;
    RecordFolder &operator=(const RecordFolder &) = delete;

    // The device index answers (again): it goes on in its file, unless it is another device now
    // or its readings have other columns (its unit system was changed, say); name is for the
    // messages.
    void connected(int index, const QString &name, int id, const QString &serial, const QStringList &columns);
    // values: in the order of the columns. Only for a device that was connected.
    void reading(int index, const QVector<float> &values, const QDateTime &time);
    // The device's file, empty while it has none.
    QString path(int index) const;
    // Files synced and closed. The number of readings that did not reach their files
    // (each device's said).
    qint64 finish();

private:
    struct Device
    {
        QString name;
        int id = 0;
        QString serial;
        QStringList columns;
        RecordFile file;
        int syncCopy = -1;    // the file's descriptor as the sync thread holds it
        bool waiting = false; // rows wait for room, and it was said
        qint64 lost = 0;      // of the files closed
    };
    // Says why the syncs that failed did.
    void checkSyncs();
    // A new file for the device, named after start; said so, or why not.
    void openFile(Device &device, const QDateTime &start);
    bool rotationDue(const Device &device, const QDateTime &time) const;
    void closeFile(Device &device);

    const QString folder;
    const Rotation rotation;
    const Report report;
    std::map<int, Device> devices; // by index, once connected
    BackgroundSync syncs{syncIntervalMs};
    QTimer syncCheck;
};
