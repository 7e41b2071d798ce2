#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A new file that only grows: each piece written goes to the operating system at once (no
// buffer in this process), so that a killed program loses at most the piece it was writing, and
// reaches the disk when synced, so that a power cut loses at most what came since the last sync.
// For the journals of records. Failures are the reason in words; the caller names the file.
class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // folder/base.csv, or when that exists the first of folder/base-2.csv, base-3.csv ... that
    // does not (up to 99): for files named by a time to the second.
    static QString freePath(const QString &folder, const QString &base);

    // Makes the file at path, which must not exist yet, and writes head. False with the reason
    // when either failed; a file it made is then removed.
    bool create(const QString &path, const QByteArray &head, QString *reason);
    bool isOpen() const { return file.isOpen(); }
    // The file's descriptor, for a sync on another thread while it is open; -1 when closed.
    int handle() const { return file.handle(); }
    // Writes all of bytes; false with the reason when they could not all be written, the file
    // then cut back to where it ended before, so that no piece is left torn (a row cut short
    // by a full disk would read as a shorter number).
    bool append(const QByteArray &bytes, QString *reason);
    // Syncs what was written since the last sync to the disk.
    bool sync(QString *reason);
    // Syncs and closes.
    bool close(QString *reason);
    // Closes without a sync: for a file whose syncs a BackgroundSync makes, off this thread.
    void closeUnsynced() { file.close(); }

private:
    QFile file;
    qint64 size = 0; // what was written whole
    bool unsynced = false;
};
