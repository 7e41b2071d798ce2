#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A file that replaces the one at its path only when every byte of it reached the disk: written
// through QSaveFile, with each write, the flush and the sync checked before the commit renames it
// into place. (QSaveFile's own commit renames over the old file even when the flush it does
// first has failed, on a full disk for instance.) After any failure nothing more is written, the
// old file stays as it was, and error() names the file and the reason.
class CheckedFile
{
public:
    explicit CheckedFile(const QString &path);

    bool open();
    // Writes all of bytes; false when any part of it, or anything earlier, failed.
    bool write(const QByteArray &bytes);
    // Flushes, syncs and renames into place; false, leaving the old file, when any step failed.
    bool commit();

    // "path: reason" after a failure.
    QString error() const { return message; }

    // Writes bytes as the whole file at path; false with error() filled when that failed.
    static bool writeAll(const QString &path, const QByteArray &bytes, QString *error);

private:
    bool fail(const QString &reason);

    QSaveFile file;
    QString message;
    bool failed = false;
};
