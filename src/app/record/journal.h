#pragma once

#include "files/appendfile.h"
#include "files/recordformat.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The record of one connection on disk as its rows come, so that a crash, a kill or a power cut
// loses nothing: a file in the Save record format (so a journal is itself a valid record file),
// each row written at once; its syncs to disk are the caller's, on a thread of their own (see
// BackgroundSync), by its handle, so that a slow disk never holds up the window. It is
// named by the connection's start time, device ID and serial number, and locked while this
// program holds it, so that another running instance never offers it for recovery.
class Journal
{
public:
    // What a journal's file name tells: when the connection started, to which device.
    struct Name
    {
        QDateTime start; // local time, whole seconds
        int id = 0;
        QString serial;
    };
    // "yyyyMMdd-HHmmss-id<N>-<serial>.csv", the serial kept to letters, digits, '.', '_' and '-'.
    static QString fileName(const Name &name);
    static std::optional<Name> parseName(const QString &fileName);

    Journal() = default;
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // Creates folder if need be and a new journal in it with the header line, and locks it. False
    // with the reason when that failed.
    bool open(const QString &folder, const Name &name, QString *error);
    bool isOpen() const { return file.isOpen(); }
    // The journal's path, also once closed, until it is removed or released.
    QString path() const { return filePath; }
    // Its descriptor while open, for the syncs; -1 when closed.
    int handle() const { return file.handle(); }

    // Writes the row at once; false with the reason when it could not be written whole.
    bool append(qint64 msecsSinceEpoch, double out1, double out2, QString *error);
    // Closes the file, without a sync; it stays on disk, still locked.
    void close();
    // Closes and deletes the file and its lock.
    bool remove(QString *error);
    // Lets go of the file (closing it first), which stays on disk for a later recovery.
    void release();

    // A journal's whole rows, read back: the header line and every complete row, in the order
    // written. A torn last line (cut mid-write) and any line that is not a row are left out and
    // counted.
    struct Contents
    {
        QByteArray text;
        int rows = 0;
        int leftOut = 0;
        QByteArray firstTime; // "MM/dd HH:mm:ss" of the first and the last row
        QByteArray lastTime;
    };
    static std::optional<Contents> read(const QString &path, QString *error);

    // The journals in folder, oldest first.
    static QStringList listIn(const QString &folder);
    // The lock of the journal at path, taken; nothing while a running program holds it. A lock
    // is held for as long as the record it guards lives: it is never stale by age, only once its
    // holder has died. why: "it is locked by another program", or what kept the lock from being
    // made (a full disk).
    static std::unique_ptr<QLockFile> claim(const QString &path, QString *why = nullptr);

private:
    bool fail(QString *error, const QString &reason);

    AppendFile file;
    std::unique_ptr<QLockFile> lock;
    QString filePath;
    RecordFormat::RowWriter rows;
};
