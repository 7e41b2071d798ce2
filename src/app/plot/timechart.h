#pragma once

#include "readingseries.h"

#include <QColor>
#include <QObject>

class QCustomPlot;
class QCPRange;
class SummaryGraph;

// The chart of the two output channels against time, on the form's QCustomPlot: a time axis
// at the bottom, the red OUT1 curve and the blue OUT2 curve. Both axes follow the data until
// the user pans or zooms with the mouse; a double-click makes them follow again.
//
// Each reading is held once (24 bytes with its summary) and a redraw costs about the same
// however long the record is, see ReadingSeries.
class TimeChart : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QColor background;
        QColor foreground;
        bool antialiasing;
    };
    // The look of every chart made after this call; before it, a chart keeps the widget's own.
    static void setGlobalOptions(const Options &options);

    // Sets up chart (which it becomes a child of): time axis, tick label paddings, grid, curves,
    // mouse panning and zooming, no context menu.
    explicit TimeChart(QCustomPlot *chart);

    // One reading: time in seconds since the epoch (nowTimestamp), the OUT1 and OUT2 values. A
    // value that is not a finite number is drawn as a gap. A time earlier than the last one (the
    // clock was set back) is drawn at its own time, as a new segment; a step back of more than
    // ReadingSeries::maxStepBack starts the chart afresh. Returns false, holding nothing, when
    // time is not a finite number.
    bool append(double time, double out1, double out2);
    // Forgets every reading and follows the data again; the axes go back to their start.
    void clear();

    std::size_t size() const { return series.size(); }
    bool isFollowing() const { return following; }
    // Follow the data again, as a double-click does.
    void follow();

    SummaryGraph *curve1() const { return out1Curve; }
    SummaryGraph *curve2() const { return out2Curve; }

private:
    void showData();
    void setRanges(const QCPRange &keys, const QCPRange &values);
    void userChangedRange();

    QCustomPlot *plot;
    ReadingSeries series;
    SummaryGraph *out1Curve;
    SummaryGraph *out2Curve;
    bool following = true;
    bool settingRange = false;
};
