#pragma once

#include "readingseries.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <optional>

class QCPAbstractItem;
class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;
class TimeChart;

// The reading under the mouse: a line at its time, a dot on each curve, and a box with its time
// and both channels' values ("--" for a value that did not come). Shown while the mouse is over
// the plot and a reading lies near it: within a few pixels, or within the gap time when the
// readings are drawn far apart. Drawn on the plot's overlay layer, so that moving it redraws
// neither curve.
class ChartReadout : public QObject
{
    Q_OBJECT

public:
    explicit ChartReadout(TimeChart *chart);

    // Shows the reading nearest to the time at position (widget pixels), or hides the read-out
    // when none is near or position is outside the plot's axes.
    void showAt(const QPointF &position);
    void hide();
    bool isShown() const;
    // "MM/dd HH:mm:ss", then "OUT1 " and "OUT2 " with their values, one a line.
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Reading
    {
        double time;
        double out1;
        double out2;
    };
    std::optional<Reading> nearest(double time, double tolerance);
    void replot();

    TimeChart *chart;
    QCPItemStraightLine *line;
    QCPItemTracer *dots[ReadingSeries::channelCount];
    QCPItemText *box;
    QList<QCPAbstractItem *> items;
    // Reused for each lookup, so that moving the mouse allocates nothing.
    ReadingSeries::View views[ReadingSeries::channelCount];
};
