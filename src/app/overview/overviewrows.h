#pragma once

#include "device/livereading.h"
#include "line/connectinfo.h"
#include "line/linecounters.h"
#include "model/devicemodel.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QTimer>
#include <QVector>
#include <optional>
#include <vector>

// The line overview's table: a row per transmitter with its line settings, identity, every
// measured quantity in a column of its own, OUT1 and OUT2, its state, its requests and its last
// round trip. A row goes stale (greyed, "stale since HH:MM:SS") once no reading came for
// staleAfterMs; a row whose replies are mostly damaged while the others' are clean hints at an
// ID conflict.
class OverviewRows : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int staleAfterMs = 3000;
    // The columns before the quantities, and after them.
    enum Column { Id, Line, Model, Serial, FirstQuantity };
    enum Tail { Out1, Out2, State, Requests, RoundTrip, tailCount };

    explicit OverviewRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The column of a tail entry, and of a quantity (a measureName entry).
    static int column(Tail tail);
    static int quantityColumn(int measureNameIndex);

    const QVector<ConnectInfo> &devices() const { return infos; }
    void setDevices(const QVector<ConnectInfo> &devices);
    // False when a device with that ID and baud rate is in the list already.
    bool add(const ConnectInfo &device);
    void remove(const QVector<int> &rows);
    // A new round: every row waits for its first answer again.
    void restart();
    // The row of the transmitter the main window is connected to (-1: none), which the overview
    // leaves to it: its state says so, and it does not go stale.
    void setMainRow(int row);
    // The state text of a row, as its State column shows it.
    QString stateText(int row) const;
    bool isStale(int row) const;
    // The device as its connection sequence last read it; nothing before that.
    const std::optional<DeviceModel> &model(int row) const { return rows.at(std::size_t(row)).model; }

public slots:
    void connected(int row, const DeviceModel &model);
    void reading(int row, const LiveReading &reading, const QDateTime &time);
    void lost(int row, const QString &why);
    void counted(int row, const LineCounters &counters);

private:
    struct Row
    {
        std::optional<DeviceModel> model;
        std::optional<LiveReading> last;
        QDateTime lastTime;
        QDateTime lostSince;
        LineCounters counters;
        bool lost = false;
        QString why;             // of the last loss
        bool changed = false;    // since the view was told
        bool shownStale = false; // as the view was told
    };

    // The row something came for, marked changed; nullptr for none.
    Row *arrived(int row);
    bool damaged(int row) const;
    QString cell(int row, int column) const;
    void refreshStates();

    QVector<ConnectInfo> infos;
    // Never shared: a QVector's detach before each write had GCC see the writes going into its
    // shared empty block (-Wstringop-overflow).
    std::vector<Row> rows;
    int mainRow = -1;
    QTimer stateTimer;
};
