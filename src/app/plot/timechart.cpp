#include "timechart.h"

#include "summarygraph.h"
#include "timeaxisitem.h"

#include <cmath>
#include <optional>

namespace {

std::optional<TimeChart::Options> globalOptions;

// The widget's own range, which the axes have before the first reading.
const QCPRange startRange(0, 5);
// Room left beyond the data on each side, as a share of its span, so that the newest point and
// the extremes are not drawn on the frame.
constexpr double padding = 0.02;

QCPRange padded(double low, double high)
{
    const double span = high - low;
    if (!(span > 0))
        return QCPRange(low - 0.5, high + 0.5);
    return QCPRange(low - span * padding, high + span * padding);
}

void setForeground(QCPAxis *axis, const QColor &colour)
{
    axis->setBasePen(QPen(colour, 0));
    axis->setTickPen(QPen(colour, 0));
    axis->setSubTickPen(QPen(colour, 0));
    axis->setTickLabelColor(colour);
    axis->setLabelColor(colour);
}

void showOpaqueGrid(QCPAxis *axis)
{
    QCPGrid *grid = axis->grid();
    QPen pen = grid->pen();
    QColor colour = globalOptions ? globalOptions->foreground : pen.color();
    colour.setAlphaF(1.0);
    pen.setColor(colour);
    grid->setPen(pen);
    grid->setVisible(true);
}

} // namespace

void TimeChart::setGlobalOptions(const Options &options)
{
    globalOptions = options;
}

TimeChart::TimeChart(QCustomPlot *chart) : QObject(chart), plot(chart)
{
    if (globalOptions) {
        plot->setBackground(QBrush(globalOptions->background));
        setForeground(plot->xAxis, globalOptions->foreground);
        setForeground(plot->yAxis, globalOptions->foreground);
        if (globalOptions->antialiasing)
            plot->setAntialiasedElements(QCP::aeAll);
        else
            plot->setNotAntialiasedElements(QCP::aeAll);
    }
    plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TimeAxisItem));
    plot->xAxis->setTickLabelPadding(17);
    plot->yAxis->setTickLabelPadding(10);
    showOpaqueGrid(plot->xAxis);
    showOpaqueGrid(plot->yAxis);
    plot->setContextMenuPolicy(Qt::NoContextMenu);
    // Lines drawn segment by segment: a wide pen's stroke of a whole noisy polyline costs several
    // times as much, for the same picture.
    plot->setPlottingHint(QCP::phFastPolylines, true);

    out1Curve = new SummaryGraph(plot->xAxis, plot->yAxis, series, 0);
    out1Curve->setPen(QPen(QColor(255, 0, 0), 1.5));
    out2Curve = new SummaryGraph(plot->xAxis, plot->yAxis, series, 1);
    out2Curve->setPen(QPen(QColor(0, 0, 255), 1.5));

    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    connect(plot->xAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), this, &TimeChart::userChangedRange);
    connect(plot->yAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), this, &TimeChart::userChangedRange);
    connect(plot, &QCustomPlot::mouseDoubleClick, this, &TimeChart::follow);
}

bool TimeChart::append(double time, double out1, double out2)
{
    if (!std::isfinite(time))
        return false;
    series.append(time, out1, out2);
    if (following)
        showData();
    plot->replot(QCustomPlot::rpQueuedReplot);
    return true;
}

void TimeChart::clear()
{
    series.clear();
    follow();
}

void TimeChart::follow()
{
    following = true;
    showData();
    plot->replot(QCustomPlot::rpQueuedReplot);
}

// From the running extremes that the series keeps, not from a pass over the readings.
void TimeChart::showData()
{
    if (series.isEmpty()) {
        setRanges(startRange, startRange);
        return;
    }
    double low = 0;
    double high = 0;
    const QCPRange values = series.valueRange(&low, &high) ? padded(low, high) : plot->yAxis->range();
    setRanges(padded(series.firstTime(), series.lastTime()), values);
}

void TimeChart::setRanges(const QCPRange &keys, const QCPRange &values)
{
    settingRange = true;
    plot->xAxis->setRange(keys);
    plot->yAxis->setRange(values);
    settingRange = false;
}

// Any range change that the chart did not make itself is the user's panning or zooming.
void TimeChart::userChangedRange()
{
    if (!settingRange)
        following = false;
}
