#include "chartreadout.h"

#include "files/timetext.h"
#include "files/valuetext.h"
#include "summarygraph.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QEvent>
#include <QMouseEvent>
#include <cmath>
#include <qcustomplot.h>

namespace {

// How near the mouse a reading must be when the readings are drawn far apart.
constexpr double nearPixels = 8;
// The box's distance from the mouse pointer.
constexpr double boxOffset = 14;

} // namespace

ChartReadout::ChartReadout(TimeChart *chart) : QObject(chart), chart(chart)
{
    QCustomPlot *plot = chart->widget();
    QCPLayer *overlay = plot->layer("overlay");
    line = new QCPItemStraightLine(plot);
    line->setPen(QPen(QColor(80, 80, 80), 0, Qt::DashLine));
    const QCPGraph *curves[] = {chart->curve1(), chart->curve2()};
    for (int c = 0; c < ReadingSeries::channelCount; ++c) {
        dots[c] = new QCPItemTracer(plot);
        dots[c]->setStyle(QCPItemTracer::tsCircle);
        dots[c]->setSize(7);
        dots[c]->setPen(QPen(curves[c]->pen().color(), 1.5));
        dots[c]->setBrush(Qt::white);
        dots[c]->position->setAxes(plot->xAxis, curves[c]->valueAxis());
    }
    box = new QCPItemText(plot);
    box->position->setType(QCPItemPosition::ptAbsolute);
    box->setTextAlignment(Qt::AlignLeft);
    box->setPadding(QMargins(6, 4, 6, 4));
    box->setPen(QPen(Qt::black, 0));
    box->setBrush(QColor(255, 255, 255, 230));
    box->setColor(Qt::black);
    items = {line, dots[0], dots[1], box};
    for (QCPAbstractItem *item : qAsConst(items)) {
        item->setLayer(overlay);
        item->setSelectable(false);
        item->setVisible(false);
    }

    connect(plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent *event) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        showAt(event->localPos());
#else
        showAt(event->position());
#endif
    });
    plot->installEventFilter(this);
}

void ChartReadout::showAt(const QPointF &position)
{
    QCustomPlot *plot = chart->widget();
    const QRect area = plot->axisRect()->rect();
    if (!area.contains(position.toPoint())) {
        hide();
        return;
    }
    const double time = plot->xAxis->pixelToCoord(position.x());
    const double secondsPerPixel = plot->xAxis->range().size() / std::max(area.width(), 1);
    const auto reading = nearest(time, std::max(ReadingSeries::gapSeconds, nearPixels * secondsPerPixel));
    if (!reading) {
        hide();
        return;
    }

    line->point1->setCoords(reading->time, 0);
    line->point2->setCoords(reading->time, 1);
    const double values[] = {reading->out1, reading->out2};
    for (int c = 0; c < ReadingSeries::channelCount; ++c) {
        dots[c]->position->setCoords(reading->time, values[c]);
        dots[c]->setVisible(!std::isnan(values[c]));
    }
    box->setText(
        QString("%1\nOUT1 %2\nOUT2 %3")
            .arg(TimeText::shortText(int2dt(reading->time)), valueText(reading->out1), valueText(reading->out2)));
    // Beside the pointer, on the side where the plot has room for it.
    const bool right = position.x() < area.center().x();
    const bool below = position.y() < area.center().y();
    box->setPositionAlignment((right ? Qt::AlignLeft : Qt::AlignRight) | (below ? Qt::AlignTop : Qt::AlignBottom));
    box->position->setCoords(position.x() + (right ? boxOffset : -boxOffset),
                             position.y() + (below ? boxOffset : -boxOffset));
    line->setVisible(true);
    box->setVisible(true);
    replot();
}

void ChartReadout::hide()
{
    if (!isShown())
        return;
    for (QCPAbstractItem *item : qAsConst(items))
        item->setVisible(false);
    replot();
}

bool ChartReadout::isShown() const
{
    return box->visible();
}

QString ChartReadout::text() const
{
    return isShown() ? box->text() : QString();
}

bool ChartReadout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chart->widget() && event->type() == QEvent::Leave)
        hide();
    return QObject::eventFilter(watched, event);
}

// Around time the series hands out every reading, one run each on both channels, with a gap's
// mark (no value on either) between two that a silence parts. A reading with no value on either
// channel has nothing to show either, so both are passed over.
std::optional<ChartReadout::Reading> ChartReadout::nearest(double time, double tolerance)
{
    const ReadingSeries &series = chart->readings();
    // Pixels enough that the few readings around time are never summarised.
    constexpr int pixels = 64;
    for (int c = 0; c < ReadingSeries::channelCount; ++c)
        series.visible(c, time, time, pixels, &views[c]);
    std::optional<Reading> best;
    const std::size_t count = std::min(views[0].runs.size(), views[1].runs.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ReadingSeries::Run &out1 = views[0].runs[i];
        const ReadingSeries::Run &out2 = views[1].runs[i];
        if (std::isnan(out1.low) && std::isnan(out2.low))
            continue;
        const double distance = std::fabs(out1.begin - time);
        if (distance <= tolerance && (!best || distance < std::fabs(best->time - time)))
            best = Reading{out1.begin, out1.low, out2.low};
    }
    return best;
}

// Only the overlay layer, which holds the read-out, is drawn again.
void ChartReadout::replot()
{
    chart->widget()->layer("overlay")->replot();
}
