#include "summarygraph.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Each stretch without a gap is filled along the highs and back along the lows, widened by half
// the pen on each side as the line's stroke would be. Vertices are kept within a margin around
// the plot, which changes nothing visible, since the raster engine misdraws coordinates far
// outside it.
void SummaryGraph::drawBand(QCPPainter *painter)
{
    data()->clear();
    const double halfPen = std::max(pen().widthF(), 1.0) / 2;
    const QRectF area = clipRect();
    const QRectF limit = area.adjusted(-area.width(), -area.height(), area.width(), area.height());
    const auto clamped = [&limit](double x, double y) {
        return QPointF(std::clamp(x, limit.left(), limit.right()), std::clamp(y, limit.top(), limit.bottom()));
    };

    applyDefaultAntialiasingHint(painter);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen().color());
    // Polygons of a few runs each: the raster engine fills many small polygons much faster than
    // one long one. Each overlaps the last run of the one before, so no seam shows between them.
    constexpr int runsPerPolygon = 16;
    QPolygonF highs;
    QPolygonF lows;
    const auto drawPolygon = [&] {
        QPolygonF polygon = highs;
        std::reverse_copy(lows.begin(), lows.end(), std::back_inserter(polygon));
        painter->drawPolygon(polygon);
    };
    for (const ReadingSeries::Run &run : view.runs) {
        if (std::isnan(run.low)) {
            if (!highs.isEmpty())
                drawPolygon();
            highs.clear();
            lows.clear();
            continue;
        }
        const double begin = keyAxis()->coordToPixel(run.begin);
        const double end = keyAxis()->coordToPixel(run.end);
        const double high = valueAxis()->coordToPixel(run.high) - halfPen;
        const double low = valueAxis()->coordToPixel(run.low) + halfPen;
        highs << clamped(begin, high) << clamped(end, high);
        lows << clamped(begin, low) << clamped(end, low);
        if (highs.size() >= 2 * runsPerPolygon) {
            drawPolygon();
            highs.remove(0, highs.size() - 2);
            lows.remove(0, lows.size() - 2);
        }
    }
    if (!highs.isEmpty())
        drawPolygon();
}
