#pragma once

#include "readingseries.h"

#include <qcustomplot.h>

// A curve that holds no readings of its own: each time it is drawn it takes from the series
// what the visible range needs at the plot's current width. Few readings are drawn as the line
// through them. Many are drawn as a band from the lowest to the highest value of each pixel's
// run of readings, the look of a line through all of them, at a cost that does not grow with
// how far the values swing.
class SummaryGraph : public QCPGraph
{
public:
    SummaryGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, const ReadingSeries &series, int channel);

    // What the last draw showed.
    const ReadingSeries::View &drawn() const { return view; }

protected:
    void draw(QCPPainter *painter) override;

private:
    void drawLine(QCPPainter *painter);
    void drawBand(QCPPainter *painter);

    const ReadingSeries &series;
    const int channel;
    ReadingSeries::View view;
    // Reused for each band, so that a draw allocates nothing.
    QVector<QRect> columns;
};
