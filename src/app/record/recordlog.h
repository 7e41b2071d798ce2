#pragma once

#include <QString>
#include <deque>

// The record of the two output channels: one row per recorded reading, kept as its time and two
// single-precision values, as the device sends them (16 bytes), and turned into text only when
// saved.
class RecordLog
{
public:
    void append(qint64 msecsSinceEpoch, double out1, double out2);
    void clear();
    int size() const { return int(rows.size()); }

    // Writes the header line and every row as CSV (RecordFormat), replacing the file. The old
    // file stays intact when any write, the flush or the commit fails; error then names the file
    // and the reason.
    bool save(const QString &path, QString *error) const;

    // The file's contents, as save writes them.
    QByteArray toCsv() const;

private:
    struct Row
    {
        qint64 msecs;
        float out1;
        float out2;
    };
    // deque: no spare capacity however long the record grows.
    std::deque<Row> rows;
};
