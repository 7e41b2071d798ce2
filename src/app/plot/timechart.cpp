#include "timechart.h"

#include "chartmenu.h"
#include "chartreadout.h"
#include "summarygraph.h"
#include "timeaxisitem.h"
#include "timefunctions.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

std::optional<TimeChart::Options> globalOptions;

const QColor out1Colour(255, 0, 0);
const QColor out2Colour(0, 0, 255);
// OUT2 a little wider than OUT1, which is drawn over it.
constexpr double out2Width = 2.5;
const QString out1Layer = "out1";
// The value axes' range before there is any value: the widget's own.
const QCPRange startRange(0, 5);
// Before the first reading the time axis shows the minute up to now, so that its labels are
// times around now.
constexpr double emptySeconds = 60;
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
    QCPAxis *time = plot->xAxis;
    QCPAxis *out1Axis = plot->yAxis;
    QCPAxis *out2Axis = plot->yAxis2;
    if (globalOptions) {
        plot->setBackground(QBrush(globalOptions->background));
        for (QCPAxis *axis : {time, out1Axis, out2Axis})
            setForeground(axis, globalOptions->foreground);
        if (globalOptions->antialiasing)
            plot->setAntialiasedElements(QCP::aeAll);
        else
            plot->setNotAntialiasedElements(QCP::aeAll);
    }
    // The readings show with a decimal point in every locale; so do the axes beside them.
    plot->setLocale(QLocale::c());
    time->setTicker(QSharedPointer<QCPAxisTicker>(new TimeAxisItem));
    time->setTickLabelPadding(17);
    out1Axis->setTickLabelPadding(10);
    out2Axis->setTickLabelPadding(10);
    out2Axis->setVisible(true);
    // The titles in their curve's colour tell which axis belongs to which curve.
    out1Axis->setLabelColor(out1Colour);
    out2Axis->setLabelColor(out2Colour);
    // One grid, the left axis's: a second would cross it at other heights.
    showOpaqueGrid(time);
    showOpaqueGrid(out1Axis);
    // Lines drawn segment by segment: a wide pen's stroke of a whole noisy polyline costs several
    // times as much, for the same picture.
    plot->setPlottingHint(QCP::phFastPolylines, true);

    out1Curve = new SummaryGraph(time, out1Axis, series, 0);
    out1Curve->setPen(QPen(out1Colour, 1.5));
    out2Curve = new SummaryGraph(time, out2Axis, series, 1);
    out2Curve->setPen(QPen(out2Colour, out2Width));
    // Where both channels read alike, the red curve runs inside the wider blue one: both show.
    plot->addLayer(out1Layer, plot->layer("main"), QCustomPlot::limAbove);
    out1Curve->setLayer(out1Layer);

    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot->axisRect()->setRangeDragAxes({time}, {out1Axis, out2Axis});
    plot->axisRect()->setRangeZoomAxes({time}, {out1Axis, out2Axis});
    for (QCPAxis *axis : {time, out1Axis, out2Axis})
        connect(axis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), this, &TimeChart::userChangedRange);
    connect(plot, &QCustomPlot::mouseDoubleClick, this, &TimeChart::fitAll);
    // The widget keeps the pixel ratio of the screen it was made on: on a screen of another scale
    // factor the chart would show blurred or halved, until the next reading draws it anew.
    connect(plot, &QCustomPlot::beforeReplot, this, [this] {
        if (plot->bufferDevicePixelRatio() != plot->devicePixelRatioF())
            plot->setBufferDevicePixelRatio(plot->devicePixelRatioF());
    });

    // Empty: the minute up to now.
    clear();
    contextMenu = new ChartMenu(this);
    cursorReadout = new ChartReadout(this);
}

bool TimeChart::append(double time, double out1, double out2)
{
    if (!std::isfinite(time))
        return false;
    const std::size_t held = series.size();
    series.append(time, out1, out2);
    // A clock step back too large to keep starts the series afresh, and its extremes with it.
    if (series.size() <= held)
        resetExtremes();
    newestTime = time;
    takeIn(time);
    if (isFollowing())
        showData();
    plot->replot(QCustomPlot::rpQueuedReplot);
    return true;
}

void TimeChart::clear()
{
    clearReadings();
    fitAll();
}

void TimeChart::clearReadings()
{
    series.clear();
    resetExtremes();
}

void TimeChart::resetExtremes()
{
    for (Extremes &channel : extremes)
        channel = noExtremes();
}

void TimeChart::fitAll()
{
    setView(View::FitAll);
    showData();
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void TimeChart::followNewest()
{
    followSpan = plot->xAxis->range().size();
    setView(View::Follow);
    showData();
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void TimeChart::stayStill()
{
    setView(View::Still);
}

void TimeChart::setChannelTitles(const QString &out1, const QString &out2)
{
    plot->yAxis->setLabel(out1);
    plot->yAxis2->setLabel(out2);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void TimeChart::setView(View view)
{
    if (view == currentView)
        return;
    currentView = view;
    emit viewChanged(view);
}

TimeChart::Extremes TimeChart::noExtremes()
{
    return {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
}

void TimeChart::include(Extremes *extremes, double low, double high)
{
    if (std::isnan(low))
        return;
    extremes->low = std::min(extremes->low, low);
    extremes->high = std::max(extremes->high, high);
}

// Each value axis from its own channel's extremes within the time shown; a channel without a
// value there keeps its axis.
void TimeChart::showData()
{
    settingRange = true;
    QCPAxis *const valueAxes[] = {plot->yAxis, plot->yAxis2};
    if (series.isEmpty()) {
        const double now = nowTimestamp();
        plot->xAxis->setRange(now - emptySeconds, now);
        for (QCPAxis *axis : valueAxes)
            axis->setRange(startRange);
    } else {
        // Following, the newest reading leads, also when the clock was set back and later
        // readings are held.
        const bool newest = currentView == View::Follow;
        const QCPRange keys = newest
                                  ? QCPRange(newestTime - followSpan * (1 - padding), newestTime + followSpan * padding)
                                  : padded(series.firstTime(), series.lastTime());
        plot->xAxis->setRange(keys);
        for (int c = 0; c < ReadingSeries::channelCount; ++c) {
            const Extremes values = newest ? extremesWithin(c, keys.lower, keys.upper) : extremes[c];
            if (values.low <= values.high)
                valueAxes[c]->setRange(padded(values.low, values.high));
        }
    }
    settingRange = false;
}

// The values of the reading at time as the series holds them (a value it cannot hold is
// missing), read back from the few readings around it, where its run starts at its time.
void TimeChart::takeIn(double time)
{
    constexpr int pixels = 64;
    for (int c = 0; c < ReadingSeries::channelCount; ++c) {
        series.visible(c, time, time, pixels, &fitView);
        for (const ReadingSeries::Run &run : fitView.runs)
            if (run.begin == time)
                include(&extremes[c], run.low, run.high);
    }
}

// From the series' summary at one pixel: a few runs, each the extremes of its readings.
TimeChart::Extremes TimeChart::extremesWithin(int channel, double from, double to)
{
    series.visible(channel, from, to, 1, &fitView);
    Extremes values = noExtremes();
    for (const ReadingSeries::Run &run : fitView.runs)
        include(&values, run.low, run.high);
    return values;
}

// Any range change that the chart did not make itself is the user's panning or zooming.
void TimeChart::userChangedRange()
{
    if (!settingRange)
        setView(View::Still);
}
