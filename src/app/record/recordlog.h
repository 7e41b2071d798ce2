#pragma once

#include <QString>
#include <QVector>

// The record of the two output channels: one row per recorded reading, kept as its time and two
// values (24 bytes) and turned into text only when saved.
class RecordLog
{
public:
    void append(qint64 msecsSinceEpoch, double out1, double out2);
    void clear();
    int size() const { return rows.size(); }

    // Writes the header line and every row as CSV (CR LF, ASCII; time as local "%m/%d %H:%M:%S",
    // values with two decimals), replacing the file. The old file stays intact when the write
    // fails; error then names the file and the reason.
    bool save(const QString &path, QString *error) const;

    // The file's contents, as save writes them.
    QByteArray toCsv() const;

private:
    struct Row
    {
        qint64 msecs;
        double out1;
        double out2;
    };
    QVector<Row> rows;
};
