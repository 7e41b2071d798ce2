#include "recordlog.h"

#include "checkedfile.h"
#include "files/recordformat.h"

void RecordLog::append(qint64 msecsSinceEpoch, double out1, double out2)
{
    rows.push_back({msecsSinceEpoch, RecordFormat::asSingle(out1), RecordFormat::asSingle(out2)});
}

void RecordLog::clear()
{
    rows = {};
}

QByteArray RecordLog::toCsv() const
{
    QByteArray csv(RecordFormat::header);
    csv.reserve(csv.size() + int(rows.size()) * 32);
    RecordFormat::RowWriter writer;
    for (const Row &row : rows)
        writer.append(csv, row.msecs, row.out1, row.out2);
    return csv;
}

bool RecordLog::save(const QString &path, QString *error) const
{
    return CheckedFile::writeAll(path, toCsv(), error);
}
