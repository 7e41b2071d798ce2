#include "recordkeeper.h"

#include "checkedfile.h"
#include "journal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

RecordKeeper::RecordKeeper(QObject *parent) : QObject(parent)
{
    // Where the journals were before the program had an organisation name, which moved
    // AppLocalDataLocation to a folder of the organisation's: the journals stay where they are.
    journalFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                        .filePath(QCoreApplication::applicationName() + "/journal");
    syncCheck = new QTimer(this);
    connect(syncCheck, &QTimer::timeout, this, &RecordKeeper::checkSyncs);
    syncCheck->start(1000);
}

void RecordKeeper::setInterval(int readings)
{
    readingsPerRow = readings;
    readingsSinceRow = 0;
}

void RecordKeeper::report(bool ok, const QString &error)
{
    if (!ok)
        emit journalFailed(error);
}

void RecordKeeper::start(int id, const QString &serial)
{
    readingsSinceRow = 0;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    journalSyncs.release(journalCopy);
    QString error;
    report(kept.start({id, serial, start}, journalFolder, &error), error);
    journalCopy = kept.isJournaled() ? journalSyncs.add(kept.journalHandle(), kept.journalPath()) : -1;
}

void RecordKeeper::end()
{
    // Its last sync on the sync thread, at once.
    journalSyncs.release(journalCopy);
    journalCopy = -1;
    kept.end();
}

void RecordKeeper::checkSyncs()
{
    for (const QString &failure : journalSyncs.takeFailures()) {
        // A journal already ended may have failed its last sync; the current one is closed.
        if (failure.startsWith(kept.journalPath() + ": "))
            kept.stopJournal();
        emit journalFailed(failure);
    }
}

void RecordKeeper::addReading(qint64 msecs, const QList<double> &measured, double out1, double out2,
                              const QStringList &columns)
{
    kept.addReading(msecs, measured + QList<double>{out1, out2}, columns);
    if (++readingsSinceRow % readingsPerRow == 0) {
        QString error;
        report(kept.addRow(msecs, out1, out2, &error), error);
        readingsSinceRow = 0;
    }
}

// Polling goes on while the dialog is open: the file holds the rows up to the moment the user
// confirmed.
bool RecordKeeper::saveAs()
{
    const QString path = asks.fileName(File::Record, tr("Save record file"), kept.proposedName(false));
    if (path.isEmpty())
        return false;
    QString error;
    if (kept.save(path, &error)) {
        emit told(tr("Record saved to %1").arg(QFileInfo(path).fileName()));
        return true;
    }
    asks.warn(tr("The record was not saved to %1").arg(error));
    emit told(tr("Record not saved"));
    return false;
}

void RecordKeeper::saveRecord()
{
    if (kept.isHeld())
        saveAs();
}

void RecordKeeper::exportFullRecord()
{
    if (!kept.isHeld())
        return;
    const QString path = asks.fileName(File::FullRecord, tr("Export full record"), kept.proposedName(true));
    if (path.isEmpty())
        return;
    QString error;
    if (kept.exportReadings(path, &error)) {
        emit told(tr("Full record exported to %1").arg(QFileInfo(path).fileName()));
        return;
    }
    asks.warn(tr("The full record was not exported to %1").arg(error));
    emit told(tr("Full record not exported"));
}

bool RecordKeeper::settle(const QString &action)
{
    const int unsaved = kept.unsavedRows();
    if (unsaved == 0)
        return true;
    const QString question =
        unsaved == 1 ? tr("The record holds 1 row not yet saved. Save it before %1?").arg(action)
                     : tr("The record holds %1 rows not yet saved. Save them before %2?").arg(unsaved).arg(action);
    switch (asks.unsaved(question)) {
    case Answer::Save:
        return saveAs();
    case Answer::Discard:
        kept.discard();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void RecordKeeper::recoverJournals()
{
    for (const QString &path : Journal::listIn(journalFolder)) {
        // Held: the program that writes it still runs.
        const auto lock = Journal::claim(path);
        if (lock)
            recoverJournal(path);
    }
}

void RecordKeeper::recoverJournal(const QString &path)
{
    QString error;
    const auto contents = Journal::read(path, &error);
    if (!contents) {
        asks.warn(tr("An unsaved record could not be read: %1").arg(error));
        return;
    }
    // A connection that ended before its first row recorded nothing.
    if (contents->rows == 0) {
        QFile::remove(path);
        return;
    }

    const QString fileName = QFileInfo(path).fileName();
    const auto name = Journal::parseName(fileName);
    const QString device = name ? tr("Device ID %1, serial %2, connected %3")
                                      .arg(name->id)
                                      .arg(name->serial, QLocale::c().toString(name->start, "yyyy-MM-dd HH:mm"))
                                : fileName;
    const QString first = QString::fromLatin1(contents->firstTime);
    const QString last = QString::fromLatin1(contents->lastTime);
    QString text =
        contents->rows == 1
            ? tr("An earlier run ended without saving this record:\n\n%1\n1 row, %2 to %3\n").arg(device, first, last)
            : tr("An earlier run ended without saving this record:\n\n%1\n%2 rows, %3 to %4\n")
                  .arg(device)
                  .arg(contents->rows)
                  .arg(first, last);
    if (contents->leftOut == 1)
        text += tr("(1 line that was not a whole row left out)\n");
    else if (contents->leftOut > 1)
        text += tr("(%1 lines that were not a whole row left out)\n").arg(contents->leftOut);
    text += tr("\nSave it to a file, discard it, or decide at the next start?");

    switch (asks.recovered(text)) {
    case Offer::Discard:
        QFile::remove(path);
        return;
    case Offer::Later:
        return;
    case Offer::Save:
        break;
    }
    const QString proposed = name ? ConnectionRecord::proposedName(name->serial, name->start, false)
                                  : QFileInfo(path).completeBaseName() + ".csv";
    const QString target = asks.fileName(File::Record, tr("Save record file"), proposed);
    if (target.isEmpty())
        return;
    if (!CheckedFile::writeAll(target, contents->text, &error)) {
        asks.warn(tr("The record was not saved to %1").arg(error));
        return;
    }
    QFile::remove(path);
}
