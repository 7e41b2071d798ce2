#include "connectionrecord.h"

#include <QLocale>

void ConnectionRecord::forgetJournal()
{
    QString ignored;
    // A journal that could not be deleted is offered at the next start: nothing is lost.
    if (unsavedRows() == 0)
        journal.remove(&ignored);
    else
        journal.release();
}

bool ConnectionRecord::start(const Device &device, const QString &journalFolder, QString *error)
{
    forgetJournal();
    connected = device;
    rows.clear();
    readings.clear();
    settledRows = 0;
    held = true;
    live = true;
    return journal.open(journalFolder, {device.start, device.id, device.serial}, error);
}

bool ConnectionRecord::addRow(qint64 msecs, double out1, double out2, QString *error)
{
    rows.append(msecs, out1, out2);
    if (!live || !journal.isOpen())
        return true;
    if (journal.append(msecs, out1, out2, error))
        return true;
    journal.close();
    return false;
}

void ConnectionRecord::addReading(qint64 msecs, const QList<double> &values, const QStringList &columns)
{
    readings.append(msecs, values, columns);
}

void ConnectionRecord::stopJournal()
{
    journal.close();
}

void ConnectionRecord::end()
{
    live = false;
    journal.close();
    if (unsavedRows() == 0)
        forgetJournal();
}

bool ConnectionRecord::save(const QString &path, QString *error)
{
    const int saving = rows.size();
    if (!rows.save(path, error))
        return false;
    settledRows = saving;
    if (!live && unsavedRows() == 0)
        forgetJournal();
    return true;
}

bool ConnectionRecord::exportReadings(const QString &path, QString *error) const
{
    return readings.save(path, connected.id, connected.serial, error);
}

void ConnectionRecord::discard()
{
    settledRows = rows.size();
    if (!live)
        forgetJournal();
}

QString ConnectionRecord::proposedName(bool full) const
{
    return proposedName(connected.serial, connected.start, full);
}

QString ConnectionRecord::proposedName(const QString &serial, const QDateTime &start, bool full)
{
    return QString("ruvi-%1-%2%3.csv")
        .arg(RecordFormat::safeForFileName(serial), QLocale::c().toString(start, QStringLiteral("yyyyMMdd-HHmm")),
             full ? QStringLiteral("-full") : QString());
}
