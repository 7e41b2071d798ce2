#pragma once

#include "connectionrecord.h"
#include "files/backgroundsync.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;

// The window's record: the record of the last connection with its journal, a row every
// interval-th reading, Save record, Export full record, the question about rows not yet saved
// before they could be lost, and the journals an earlier run left unfinished. It asks the user
// only through its Asks, so it needs no widgets; the window puts its dialogs and boxes there.
class RecordKeeper : public QObject
{
    Q_OBJECT

public:
    enum class File { Record, FullRecord };
    // The answers to the question about rows not yet saved.
    enum class Answer { Save, Discard, Cancel };
    // The answers to an earlier run's journal.
    enum class Offer { Save, Discard, Later };
    struct Asks
    {
        // The path the user confirms for a file, proposed as proposedName; empty when cancelled.
        std::function<QString(File file, const QString &caption, const QString &proposedName)> fileName;
        std::function<Answer(const QString &question)> unsaved;
        std::function<Offer(const QString &description)> recovered;
        // A failure the user has to see before going on.
        std::function<void(const QString &message)> warn;
    };

    explicit RecordKeeper(QObject *parent = nullptr);
    void setAsks(Asks given) { asks = std::move(given); }

    // The record of the last connection: its rows, every reading and its journal.
    const ConnectionRecord &record() const { return kept; }
    // Where the journals live; the window gives GenericDataLocation/ruvi/journal, a test its own.
    void setJournalFolder(const QString &folder) { journalFolder = folder; }
    QString journalFolderPath() const { return journalFolder; }
    // Readings per record row; counting starts again.
    int interval() const { return readingsPerRow; }
    void setInterval(int readings);

    // A connection to the device id with serial has been made: the previous record is cleared,
    // and the new one's journal is synced to disk every few seconds until end().
    void start(int id, const QString &serial);
    void end();
    // A reading: the measured values, then OUT1 and OUT2, named by columns (LivePoll::columns);
    // every interval-th one also makes a row.
    void addReading(qint64 msecsSinceEpoch, const QList<double> &measured, double out1, double out2,
                    const QStringList &columns);

    // Save record's file; false when cancelled or failed (warned).
    bool saveAs();
    // The menu's Save record and Export full record: nothing before the first connection.
    void saveRecord();
    void exportFullRecord();
    // With rows not yet saved, asks whether to save them before doing what action names; false
    // when the user cancelled or the save did not succeed.
    bool settle(const QString &action);
    // Offers, one at a time, every journal that an earlier run left unfinished (a crash, a kill,
    // a power cut): save its record, discard it, or decide at the next start.
    void recoverJournals();

signals:
    // The journal could not be written: the record is kept in memory only from here on.
    void journalFailed(const QString &error);
    // What became of a save or an export, for the status bar: "Record saved to NAME", ...
    void told(const QString &status);

private:
    // Says the syncs that failed; the journal is then closed.
    void checkSyncs();
    void recoverJournal(const QString &path);
    void report(bool ok, const QString &error);

    ConnectionRecord kept;
    QString journalFolder;
    // The rows reach the operating system at once; this bounds what a power cut can take, on a
    // thread of its own, since a sync can take seconds.
    BackgroundSync journalSyncs{10000};
    int journalCopy = -1; // the journal as journalSyncs holds it
    QTimer *syncCheck = nullptr;
    int readingsPerRow = 1;
    int readingsSinceRow = 0;
    Asks asks;
};
