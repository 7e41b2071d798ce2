#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Every reading of a connection with every value it carried: the measured quantities and OUT1
// and OUT2, each held as the single-precision value the device sent, its time as milliseconds
// after its block's start (a mode 2 reading takes 48 bytes). Readings are kept in arrival order,
// whatever the clock did.
//
// Each reading names its values' columns ("Temp [℃]", ...). Columns that change (another unit
// system, another quantity on an output) start a new block; the export then has a column for
// every name any block used, and a reading leaves the columns of other blocks empty, so no value
// is ever written under another unit. A time before its block's start (the clock was set back)
// or weeks after it starts a new block too.
class FullRecord
{
public:
    // values: one for each of columns, in order; missing ones are held as not read.
    void append(qint64 msecsSinceEpoch, const QList<double> &values, const QStringList &columns);
    void clear();
    std::size_t size() const { return times.size(); }

    // The export file, in the full record's text (RecordFormat::fullHeader).
    QByteArray toCsv(int deviceId, const QString &serial) const;
    // Writes toCsv's text to path, in pieces, replacing the file only when all of it was written;
    // error then names the file and the reason.
    bool save(const QString &path, int deviceId, const QString &serial, QString *error) const;

private:
    struct Block
    {
        std::size_t firstReading;
        qint64 start; // ms since the epoch
        QStringList columns;
    };
    // Hands the text to sink piece by piece; false as soon as sink does.
    bool write(int deviceId, const QString &serial, const std::function<bool(const QByteArray &)> &sink) const;

    // ms after the start of the reading's block
    std::deque<quint32> times;
    std::deque<float> values;
    std::vector<Block> blocks;
};
