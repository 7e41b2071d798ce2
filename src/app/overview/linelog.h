#pragma once

#include "device/livereading.h"
#include "files/recordfolder.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"

#include <QDateTime>
#include <QObject>
#include <QVector>

// The line overview's readings to record files in a folder: one file per transmitter, the files
// of ruvi-cli log --csv (RecordFolder), each row written as it comes and synced off this thread.
// A transmitter keeps its file across the overview's restarts (a row added or removed), since
// the files follow the devices, not the rows.
class LineLog : public QObject
{
    Q_OBJECT

public:
    explicit LineLog(const QString &folder, QObject *parent = nullptr);

    const QString &folder() const { return where; }
    // The devices as the poller lists them, for the indexes of its signals.
    void setDevices(const QVector<ConnectInfo> &devices) { polled = devices; }
    void connected(int device, const DeviceModel &model);
    void reading(int device, const LiveReading &reading, const QDateTime &time);
    // The files synced and closed; the readings that did not reach them.
    qint64 finish();

signals:
    // What happened to a file: "device 1 at 9600 baud: writing ...".
    void message(const QString &text);

private:
    // The device's key among the files: one per ID and baud rate, which the line tells apart.
    int keyOf(int device);

    const QString where;
    QVector<ConnectInfo> polled;
    QVector<ConnectInfo> known; // every device logged, by key
    RecordFolder files;
};
