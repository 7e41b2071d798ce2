#include "summarygraph.h"

#include <algorithm>
#include <cmath>

SummaryGraph::SummaryGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, const ReadingSeries &series, int channel)
    : QCPGraph(keyAxis, valueAxis), series(series), channel(channel)
{
    // What it is handed is already a few points per pixel, gaps included.
    setAdaptiveSampling(false);
}

// Drawing comes after the layout, so the axis's range and width are the ones being drawn.
void SummaryGraph::draw(QCPPainter *painter)
{
    const QCPRange range = keyAxis()->range();
    series.visible(channel, range.lower, range.upper, keyAxis()->axisRect()->width(), &view);
    if (view.summarised)
        drawBand(painter);
    else
        drawLine(painter);
}

// QCPGraph draws from data in key order, so each piece of the series (a clock step back begins
// one) is handed to it on its own.
void SummaryGraph::drawLine(QCPPainter *painter)
{
    QVector<QCPGraphData> points;
    points.reserve(int(view.runs.size()));
    const auto drawPoints = [&] {
        data()->set(points, true);
        QCPGraph::draw(painter);
        points.clear();
    };
    for (const ReadingSeries::Run &run : view.runs) {
        if (!points.isEmpty() && run.begin < points.last().key)
            drawPoints();
        points.append(QCPGraphData(run.begin, run.low));
    }
    drawPoints();
}

// Each run is a column of whole pixels from its highest to its lowest value, widened by half the
// pen on each side as the line's stroke would be, and reaching the run before it, so that the
// band does not break where the values jump. Whole-pixel rectangles without antialiasing fill
// many times as fast as antialiased polygons of the same band, whose cost grows with its height
// (each channel fills the height of its own axis), and at a pixel or two a run they look the
// same. The columns are kept within a pixel
// around the plot, which the painter clips to anyway.
void SummaryGraph::drawBand(QCPPainter *painter)
{
    data()->clear();
    const double halfPen = std::max(pen().widthF(), 1.0) / 2;
    const QRectF area = clipRect().adjusted(-1, -1, 1, 1);
    columns.clear();
    double aboveTop = 0;
    double aboveBottom = 0;
    bool joined = false;
    for (const ReadingSeries::Run &run : view.runs) {
        if (std::isnan(run.low)) {
            joined = false;
            continue;
        }
        const double top = valueAxis()->coordToPixel(run.high) - halfPen;
        const double bottom = valueAxis()->coordToPixel(run.low) + halfPen;
        const double reachedTop = joined ? std::min(top, aboveBottom) : top;
        const double reachedBottom = joined ? std::max(bottom, aboveTop) : bottom;
        aboveTop = top;
        aboveBottom = bottom;
        joined = true;
        const double left = std::floor(std::max(keyAxis()->coordToPixel(run.begin), area.left()));
        const double right = std::ceil(std::min(keyAxis()->coordToPixel(run.end), area.right()));
        const double upper = std::floor(std::clamp(reachedTop, area.top(), area.bottom()));
        const double lower = std::ceil(std::clamp(reachedBottom, area.top(), area.bottom()));
        columns.append(QRect(int(left), int(upper), std::max(int(right - left), 1), std::max(int(lower - upper), 1)));
    }
    // Every hint off: the plot also sets the high-quality antialiasing hint, which the raster
    // engine takes for antialiasing as well, and which would send each rectangle down the slow
    // path of a polygon.
    painter->setAntialiasing(false);
    painter->setRenderHints(painter->renderHints(), false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen().color());
    painter->drawRects(columns);
}
