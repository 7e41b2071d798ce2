#include "framerows.h"

#include "readablecolour.h"

#include "line/frametext.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

namespace {

// As they stand in the saved text; translated in the table's header.
const QStringList columnNames{
    QT_TRANSLATE_NOOP("FrameRows", "Time"),    QT_TRANSLATE_NOOP("FrameRows", "Dir"),
    QT_TRANSLATE_NOOP("FrameRows", "Bytes"),   QT_TRANSLATE_NOOP("FrameRows", "Summary"),
    QT_TRANSLATE_NOOP("FrameRows", "Verdict"), QT_TRANSLATE_NOOP("FrameRows", "Round trip (ms)")};

} // namespace

FrameRows::FrameRows(QObject *parent) : QAbstractTableModel(parent) {}

void FrameRows::append(const QVector<LineTap::Exchange> &batch)
{
    std::vector<Row> added;
    added.reserve(size_t(batch.size()) * 2);
    for (const LineTap::Exchange &e : batch) {
        const bool replied = !e.reply.isEmpty();
        if (!e.request.isEmpty()) {
            const QString summary = FrameText::request(e.request, e.framing);
            added.push_back({e.sentMs, true, FrameText::hex(e.request, e.framing),
                             e.retry > 0 ? QString("Retry %1: %2").arg(e.retry).arg(summary) : summary, e.verdict,
                             !replied, e.roundTripUs});
        }
        if (replied)
            added.push_back({e.sentMs + e.roundTripUs / 1000, false, FrameText::hex(e.reply, e.framing),
                             FrameText::reply(e.request, e.reply, e.verdict, e.framing), e.verdict, true,
                             e.roundTripUs});
    }
    if (added.size() > size_t(capacity))
        added.erase(added.begin(), added.end() - capacity);
    const int excess = int(rows.size() + added.size()) - capacity;
    if (excess > 0) {
        beginRemoveRows(QModelIndex(), 0, excess - 1);
        rows.erase(rows.begin(), rows.begin() + excess);
        endRemoveRows();
    }
    if (added.empty())
        return;
    beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + added.size()) - 1);
    rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}

void FrameRows::clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

QString FrameRows::roundTripText(const Row &row)
{
    if (!row.showsVerdict || row.roundTripUs < 0)
        return QString();
    return QString::number(row.roundTripUs / 1000.0, 'f', 1);
}

QString FrameRows::header()
{
    return columnNames.join('\t') + '\n';
}

QString FrameRows::text(const QList<int> &rowNumbers) const
{
    QString out;
    for (int number : rowNumbers) {
        if (number < 0 || number >= int(rows.size()))
            continue;
        const Row &row = rows[size_t(number)];
        out += QStringList{QDateTime::fromMSecsSinceEpoch(row.ms).toString("yyyy-MM-dd HH:mm:ss.zzz"),
                           row.request ? "TX" : "RX",
                           row.bytes,
                           row.summary,
                           row.showsVerdict ? FrameText::verdict(row.verdict) : QString(),
                           roundTripText(row)}
                   .join('\t');
        out += '\n';
    }
    return out;
}

int FrameRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int FrameRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant FrameRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows.size()))
        return QVariant();
    const Row &row = rows[size_t(index.row())];
    switch (role) {
    case verdictRole:
        return int(row.verdict);
    case Qt::ForegroundRole:
        if (row.showsVerdict && row.verdict != Frame::Verdict::Valid)
            return ReadableColour::on(QColor(Qt::darkRed), QGuiApplication::palette().color(QPalette::Base));
        return QVariant();
    case Qt::FontRole:
        if (index.column() == bytesColumn)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return QVariant();
    }
    switch (index.column()) {
    case timeColumn:
        return QDateTime::fromMSecsSinceEpoch(row.ms).toString("HH:mm:ss.zzz");
    case directionColumn:
        return row.request ? "TX" : "RX";
    case bytesColumn:
        return row.bytes;
    case summaryColumn:
        return row.summary;
    case verdictColumn:
        return row.showsVerdict ? verdictText(row.verdict) : QString();
    case roundTripColumn:
        return roundTripText(row);
    default:
        return QVariant();
    }
}

QString FrameRows::verdictText(Frame::Verdict verdict)
{
    // Marked in FrameText, translated here only: the saved text keeps them in English.
    return QCoreApplication::translate("FrameText", FrameText::verdict(verdict).toUtf8());
}

QVariant FrameRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section >= 0 && section < columnNames.size() ? tr(columnNames.at(section).toUtf8().constData()) : QVariant();
}
