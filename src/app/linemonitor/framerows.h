#pragma once

#include "line/linetap.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>
#include <deque>

// The last frames seen on the line, for the monitor's table. Each exchange gives its request
// and, when bytes came back, its reply; the verdict and the round trip stand on the reply, or on
// the request when nothing came. Past capacity frames, the oldest go first.
class FrameRows : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { timeColumn, directionColumn, bytesColumn, summaryColumn, verdictColumn, roundTripColumn, columns };
    static constexpr int capacity = 10000;
    // Every cell of a row holds its exchange's verdict (Frame::Verdict as int) in this role.
    static constexpr int verdictRole = Qt::UserRole;

    explicit FrameRows(QObject *parent = nullptr);

    void append(const QVector<LineTap::Exchange> &batch);
    void clear();

    // The rows as lines of text, columns separated by tabs: local date and time with
    // milliseconds, TX or RX, the bytes, the summary, the verdict and the round trip in ms. The
    // numbers are the same in every locale.
    QString text(const QList<int> &rowNumbers) const;
    // The names of those columns, as the first line of a saved file.
    static QString header();
    // A verdict in the user's language, as the table shows it; the saved text keeps it in English.
    static QString verdictText(Frame::Verdict verdict);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row
    {
        qint64 ms;
        bool request;
        QString bytes;
        QString summary;
        Frame::Verdict verdict;
        bool showsVerdict;
        qint64 roundTripUs;
    };
    static QString roundTripText(const Row &row);

    std::deque<Row> rows;
};
