#include "files/recordfile.h"

#include <QDir>
#include <QLocale>

bool RecordFile::fail(QString *error, const QString &reason) const
{
    if (error)
        *error = QString("%1: %2").arg(filePath, reason);
    return false;
}

bool RecordFile::open(const QString &folder, int id, const QString &serial, const QStringList &columns,
                      const QDateTime &start, QString *error)
{
    close(nullptr);
    dropped = 0;
    const QString base = QString("ruvi-%1-id%2-%3")
                             .arg(RecordFormat::safeForFileName(serial))
                             .arg(id)
                             .arg(QLocale::c().toString(start, QStringLiteral("yyyyMMdd-HHmmss")));
    filePath = QDir(folder).filePath(base + ".csv");
    if (!QDir().mkpath(folder))
        return fail(error, "the folder cannot be made");
    // The same device again within a second: the second file gets a number.
    filePath = AppendFile::freePath(folder, base);
    this->serial = serial;
    this->columns = columns;
    QString reason;
    const QByteArray header = RecordFormat::fullHeader(id, serial, columns);
    bytes = header.size();
    opened = start.date();
    return file.create(filePath, header, &reason) || fail(error, reason);
}

bool RecordFile::fits(const QString &serial, const QStringList &columns) const
{
    return file.isOpen() && serial == this->serial && columns == this->columns;
}

bool RecordFile::append(const QVector<float> &values, const QDateTime &time, QString *error)
{
    QByteArray row;
    writer.append(row, time.toMSecsSinceEpoch(), values.constData(), std::size_t(values.size()));
    rows.push_back(row);
    if (int(rows.size()) > waitingLimit) {
        rows.pop_front();
        ++dropped;
    }
    return writeWaiting(error);
}

bool RecordFile::writeWaiting(QString *error)
{
    QString reason;
    for (; !rows.empty(); rows.pop_front()) {
        if (!file.append(rows.front(), &reason))
            return fail(error, reason);
        bytes += rows.front().size();
    }
    return true;
}

bool RecordFile::close(QString *error)
{
    if (!file.isOpen())
        return true;
    const bool written = writeWaiting(error);
    dropped += qint64(rows.size());
    rows.clear();
    QString reason;
    return (file.close(&reason) || fail(error, reason)) && written;
}
