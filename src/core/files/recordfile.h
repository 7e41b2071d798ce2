#pragma once

#include "files/appendfile.h"
#include "files/recordformat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>

// One device's readings in the full record's text, as a file in a folder that grows row by row:
// each row goes to the operating system as it comes, so a kill loses at most the row being
// written, and to the disk at each sync (here or on another thread, by its handle). Named
// "ruvi-<serial>-id<N>-<yyyyMMdd-HHmmss>.csv" after the device and the time it was opened.
// A row that cannot be written (a full disk) waits, with those after it, and goes out in order
// before the next row once there is room again; beyond maxWaiting rows the oldest is dropped.
class RecordFile
{
public:
    static constexpr int maxWaiting = 10000;

    explicit RecordFile(int maxWaiting = RecordFile::maxWaiting) : waitingLimit(maxWaiting) {}

    // Makes the folder if need be and a new file in it with the header of the device's columns
    // (LivePoll::columns). False with the reason, which names the file, when that failed.
    bool open(const QString &folder, int id, const QString &serial, const QStringList &columns, const QDateTime &start,
              QString *error);
    bool isOpen() const { return file.isOpen(); }
    QString path() const { return filePath; }
    // Its descriptor while open, for a sync on another thread.
    int handle() const { return file.handle(); }
    // Whether a device's readings belong in this file: the same serial number and columns.
    bool fits(const QString &serial, const QStringList &columns) const;
    // The bytes written so far, the header included, and the local date it was opened on.
    qint64 size() const { return bytes; }
    QDate openedOn() const { return opened; }

    // False with the reason while rows wait: this one, and those that could not be written
    // before it, are kept for the next try.
    // values: in the order of the columns (LivePoll::values).
    bool append(const QVector<float> &values, const QDateTime &time, QString *error);
    int waiting() const { return int(rows.size()); }
    // The rows dropped from a full wait, and at the close those still waiting, since open.
    qint64 lost() const { return dropped; }
    // One last try for the rows waiting, then synced and closed.
    bool close(QString *error);

private:
    bool fail(QString *error, const QString &reason) const;
    bool writeWaiting(QString *error);

    const int waitingLimit;
    AppendFile file;
    QString filePath;
    QString serial;
    QStringList columns;
    RecordFormat::FullRowWriter writer;
    std::deque<QByteArray> rows; // waiting, oldest first
    qint64 dropped = 0;
    qint64 bytes = 0;
    QDate opened;
};
