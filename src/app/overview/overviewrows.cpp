#include "overviewrows.h"

#include "files/valuetext.h"
#include "line/linetext.h"
#include "model/constant.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <utility>

namespace {

// Changes reach the view at most this often: 32 rows polled once a second repaint a few times a
// second instead of sixty times.
constexpr int refreshMs = 250;

// Mostly damaged: more bad frames than valid replies, once enough requests were made to tell.
bool mostlyDamaged(const LineCounters &c)
{
    constexpr int enough = 4;
    return c.requests >= enough && c.badFrames > c.valid;
}

// Clean: at most one request in ten ended in a bad frame.
bool clean(const LineCounters &c)
{
    return c.requests > 0 && 10 * c.badFrames <= c.requests;
}

} // namespace

OverviewRows::OverviewRows(QObject *parent) : QAbstractTableModel(parent)
{
    stateTimer.setInterval(refreshMs);
    connect(&stateTimer, &QTimer::timeout, this, &OverviewRows::refreshStates);
    stateTimer.start();
}

int OverviewRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(infos.size());
}

int OverviewRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstQuantity + int(Constant::measureName.size()) + tailCount;
}

int OverviewRows::column(Tail tail)
{
    return FirstQuantity + int(Constant::measureName.size()) + tail;
}

int OverviewRows::quantityColumn(int measureNameIndex)
{
    return FirstQuantity + measureNameIndex;
}

QVariant OverviewRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QStringList head{tr("ID"), tr("Line"), tr("Model"), tr("Serial number")};
    if (section < FirstQuantity)
        return head.at(section);
    if (section < column(Out1))
        return Constant::measureName.value(section - FirstQuantity);
    const QStringList tail{tr("OUT1"), tr("OUT2"), tr("State"), tr("Requests"), tr("Round trip")};
    return tail.value(section - column(Out1));
}

QVariant OverviewRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows.size()))
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    // Stale and lost rows are greyed as the main window greys stale values: the theme's own
    // disabled text, which stays readable in a light and a dark theme alike.
    if (role == Qt::ForegroundRole && isStale(index.row()))
        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    if (role == Qt::ToolTipRole && index.column() == column(State))
        return rows.at(std::size_t(index.row())).why;
    if (role == Qt::TextAlignmentRole && index.column() >= FirstQuantity && index.column() < column(State))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QString OverviewRows::cell(int row, int col) const
{
    const ConnectInfo &info = infos.at(row);
    const Row &r = rows.at(std::size_t(row));
    switch (col) {
    case Id:
        return QString::number(info.id);
    case Line:
        return QString("%1 %2")
            .arg(Constant::baudRate.value(info.baudRateIndex))
            .arg(LineText::frameName(info.dataFrameIndex));
    case Model:
        return r.model ? r.model->info.model : QString();
    case Serial:
        return r.model ? r.model->info.serialNo : QString();
    default:
        break;
    }
    if (col == column(State))
        return stateText(row);
    if (col == column(Requests))
        return tr("%1: %2 ok, %3 none, %4 bad, %5 exc")
            .arg(r.counters.requests)
            .arg(r.counters.valid)
            .arg(r.counters.noReply)
            .arg(r.counters.badFrames)
            .arg(r.counters.exceptions);
    if (col == column(RoundTrip))
        return r.counters.lastRoundTripUs < 0 ? QString()
                                              : QString::number(r.counters.lastRoundTripUs / 1000.0, 'f', 1) + " ms";
    if (!r.model || !r.last)
        return QString();
    if (col == column(Out1) || col == column(Out2)) {
        const bool first = col == column(Out1);
        const auto label =
            LivePoll::outputLabel(*r.model, first ? r.model->display.ch1Quantity : r.model->display.ch2Quantity);
        const QString value = valueText(first ? r.last->out1 : r.last->out2);
        return label ? value + ' ' + label->unit : value;
    }
    const QVector<int> quantities = LivePoll::quantities(r.model->product.prodMode);
    const int at = int(quantities.indexOf(col - FirstQuantity));
    if (at < 0 || at >= r.last->measured.size())
        return QString();
    const auto label = LivePoll::label(quantities.at(at), r.model->configuration.unit);
    return valueText(r.last->measured.at(at)) + (label ? ' ' + label->unit : QString());
}

bool OverviewRows::damaged(int row) const
{
    return mostlyDamaged(rows.at(std::size_t(row)).counters);
}

void OverviewRows::setMainRow(int row)
{
    const int before = std::exchange(mainRow, row);
    for (const int changed : {before, row})
        if (changed >= 0 && changed < int(rows.size()))
            emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
}

QString OverviewRows::stateText(int row) const
{
    const Row &r = rows.at(std::size_t(row));
    if (row == mainRow)
        return tr("in the main window");
    if (damaged(row)) {
        bool othersClean = rows.size() > 1;
        for (int i = 0; i < int(rows.size()); ++i)
            if (i != row && !clean(rows.at(std::size_t(i)).counters))
                othersClean = false;
        return othersClean ? tr("replies damaged: possible ID conflict or wrong frame") : tr("replies damaged");
    }
    if (r.lost)
        return r.lastTime.isValid() ? tr("not answering since %1").arg(r.lastTime.toString("HH:mm:ss"))
                                    : tr("not answering");
    if (!r.lastTime.isValid())
        return r.model ? tr("connected") : tr("connecting...");
    if (isStale(row))
        return tr("stale since %1").arg(r.lastTime.toString("HH:mm:ss"));
    return tr("live");
}

bool OverviewRows::isStale(int row) const
{
    const Row &r = rows.at(std::size_t(row));
    if (row == mainRow)
        return false;
    if (r.lost)
        return true;
    return r.lastTime.isValid() && r.lastTime.msecsTo(QDateTime::currentDateTime()) > staleAfterMs;
}

void OverviewRows::setDevices(const QVector<ConnectInfo> &devices)
{
    beginResetModel();
    infos = devices;
    rows = std::vector<Row>(std::size_t(devices.size()));
    endResetModel();
}

bool OverviewRows::add(const ConnectInfo &device)
{
    const bool known = std::any_of(infos.cbegin(), infos.cend(), [&](const ConnectInfo &d) {
        return d.id == device.id && d.baudRateIndex == device.baudRateIndex;
    });
    if (known)
        return false;
    beginInsertRows({}, int(infos.size()), int(infos.size()));
    infos.append(device);
    rows.emplace_back();
    endInsertRows();
    return true;
}

void OverviewRows::remove(const QVector<int> &which)
{
    QVector<int> sorted = which;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const int row : sorted) {
        if (row < 0 || row >= infos.size())
            continue;
        beginRemoveRows({}, row, row);
        infos.remove(row);
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }
}

void OverviewRows::restart()
{
    setDevices(QVector<ConnectInfo>(infos));
}

OverviewRows::Row *OverviewRows::arrived(int row)
{
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    Row &r = rows[std::size_t(row)];
    r.changed = true;
    return &r;
}

void OverviewRows::connected(int row, const DeviceModel &model)
{
    if (Row *r = arrived(row)) {
        r->model = model;
        r->lost = false;
    }
}

void OverviewRows::reading(int row, const LiveReading &reading, const QDateTime &time)
{
    if (Row *r = arrived(row)) {
        r->last = reading;
        r->lastTime = time;
        r->lost = false;
    }
}

void OverviewRows::lost(int row, const QString &why)
{
    if (Row *r = arrived(row)) {
        r->lost = true;
        r->why = why;
    }
}

void OverviewRows::counted(int row, const LineCounters &counters)
{
    if (Row *r = arrived(row))
        r->counters = counters;
}

void OverviewRows::refreshStates()
{
    // A row repaints when something came for it, or when the passing of time made it stale.
    for (int row = 0; row < int(rows.size()); ++row) {
        Row &r = rows[std::size_t(row)];
        const bool stale = isStale(row);
        if (std::exchange(r.changed, false) || std::exchange(r.shownStale, stale) != stale)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}
