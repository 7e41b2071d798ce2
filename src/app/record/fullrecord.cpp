#include "fullrecord.h"

#include "checkedfile.h"
#include "files/recordformat.h"

#include <limits>

namespace {

constexpr int pieceSize = 1 << 20;

} // namespace

void FullRecord::append(qint64 msecs, const QList<double> &readingValues, const QStringList &columns)
{
    const bool sameBlock = !blocks.empty() && blocks.back().columns == columns && msecs >= blocks.back().start &&
                           msecs - blocks.back().start <= std::numeric_limits<quint32>::max();
    if (!sameBlock)
        blocks.push_back({times.size(), msecs, columns});
    times.push_back(quint32(msecs - blocks.back().start));
    for (int i = 0; i < columns.size(); ++i)
        values.push_back(i < readingValues.size() ? RecordFormat::asSingle(readingValues.at(i))
                                                  : std::numeric_limits<float>::quiet_NaN());
}

void FullRecord::clear()
{
    times = {};
    values = {};
    blocks = {};
}

bool FullRecord::write(int deviceId, const QString &serial, const std::function<bool(const QByteArray &)> &sink) const
{
    // The export's columns: every block's, each name once, in the order they first came.
    QStringList columns;
    std::vector<std::vector<int>> places;
    for (const Block &block : blocks) {
        std::vector<int> place;
        for (const QString &name : block.columns) {
            if (!columns.contains(name))
                columns.append(name);
            place.push_back(int(columns.indexOf(name)));
        }
        places.push_back(place);
    }

    QByteArray text;
    // Reserved, so that emptying it after each piece keeps its memory.
    text.reserve(pieceSize + 4096);
    text.append(RecordFormat::fullHeader(deviceId, serial, columns));

    RecordFormat::FullRowWriter rows;
    std::vector<float> line(std::size_t(columns.size()));
    std::size_t value = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t end = b + 1 < blocks.size() ? blocks[b + 1].firstReading : times.size();
        const std::vector<int> &place = places[b];
        for (std::size_t reading = blocks[b].firstReading; reading < end; ++reading) {
            std::fill(line.begin(), line.end(), std::numeric_limits<float>::quiet_NaN());
            for (const int column : place)
                line[std::size_t(column)] = values[value++];
            rows.append(text, blocks[b].start + times[reading], line.data(), line.size());
            if (text.size() >= pieceSize) {
                if (!sink(text))
                    return false;
                text.resize(0);
            }
        }
    }
    return sink(text);
}

QByteArray FullRecord::toCsv(int deviceId, const QString &serial) const
{
    QByteArray csv;
    write(deviceId, serial, [&csv](const QByteArray &piece) {
        csv.append(piece);
        return true;
    });
    return csv;
}

bool FullRecord::save(const QString &path, int deviceId, const QString &serial, QString *error) const
{
    CheckedFile file(path);
    if (file.open() && write(deviceId, serial, [&file](const QByteArray &piece) { return file.write(piece); }) &&
        file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}
