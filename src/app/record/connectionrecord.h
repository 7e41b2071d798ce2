#pragma once

#include "fullrecord.h"
#include "journal.h"
#include "recordlog.h"

#include <QDateTime>
#include <QString>

// The record of a connection: its rows at the log interval (Save record), every reading with all
// of its values (Export full record) and the journal that keeps the rows on disk as they come.
// It lives from one connection until the next one is made, and counts the rows not yet saved, so
// that nothing recorded is dropped without the user's word.
class ConnectionRecord
{
public:
    struct Device
    {
        int id = 0;
        QString serial;
        QDateTime start;
    };

    // Starts the record of a new connection and forgets the previous one: its journal is deleted
    // when its rows were saved or discarded, else left on disk to be offered at the next start.
    // The new journal goes to folder; false, with the reason, when it could not be made, and the
    // record is then kept in memory only.
    bool start(const Device &device, const QString &journalFolder, QString *error);
    // A connection has started a record (it stays held after the connection ends).
    bool isHeld() const { return held; }
    bool isJournaled() const { return journal.isOpen(); }
    const Device &device() const { return connected; }
    QString journalPath() const { return journal.path(); }
    // The journal's descriptor while it is written, for its syncs; -1 otherwise.
    int journalHandle() const { return journal.handle(); }

    // A record row, written to the journal at once while the connection lasts. False with the
    // reason when the journal could not take it: the row is kept in memory, the journal is
    // closed where it stands, and the connection's later rows are kept in memory only.
    bool addRow(qint64 msecsSinceEpoch, double out1, double out2, QString *error);
    // A reading: the measured values and OUT1 and OUT2, named with their units by columns.
    void addReading(qint64 msecsSinceEpoch, const QList<double> &values, const QStringList &columns);
    // The disk did not take the journal's sync: it is closed as addRow's.
    void stopJournal();
    // The connection has ended: the journal is closed (its last sync is the caller's), and
    // deleted if no row is unsaved.
    void end();

    int rowCount() const { return rows.size(); }
    std::size_t readingCount() const { return readings.size(); }
    int unsavedRows() const { return rows.size() - settledRows; }

    // Save record: every row so far to path; they then count as saved.
    bool save(const QString &path, QString *error);
    // Export full record: every reading so far to path.
    bool exportReadings(const QString &path, QString *error) const;
    // The user gives up the rows not saved: they no longer count as unsaved and the journal goes
    // once the connection has ended. They stay in memory until the next connection.
    void discard();

    // "ruvi-<serial>-<yyyyMMdd-HHmm>.csv", with "-full" before ".csv" for the export.
    QString proposedName(bool full) const;
    static QString proposedName(const QString &serial, const QDateTime &start, bool full);

    const RecordLog &log() const { return rows; }

private:
    void forgetJournal();

    Device connected;
    RecordLog rows;
    FullRecord readings;
    Journal journal;
    int settledRows = 0;
    bool held = false;
    bool live = false;
};
