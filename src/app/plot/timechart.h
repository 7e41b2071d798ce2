#pragma once

#include "readingseries.h"

#include <QColor>
#include <QObject>

class ChartMenu;
class ChartReadout;
class QCustomPlot;
class QCPAxis;
class QCPRange;
class SummaryGraph;

// The chart of the two output channels against time, on the form's QCustomPlot: a time axis
// at the bottom, the red OUT1 curve on the left value axis and the blue OUT2 curve on the right
// one, each axis fitted to its own channel. A context menu saves or copies the picture and
// chooses how the axes move; a read-out at the cursor gives the reading under it.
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

    // How the axes move as readings arrive.
    enum class View {
        // The whole record, as it grows: at start, after a double-click or Fit all.
        FitAll,
        // The newest readings, over the time span shown when Follow was chosen.
        Follow,
        // Where the user panned or zoomed to.
        Still,
    };

    // Sets up chart (which it becomes a child of): time axis, the two value axes, tick label
    // paddings, grid, curves, mouse panning and zooming, the context menu and the read-out.
    explicit TimeChart(QCustomPlot *chart);

    // One reading: time in seconds since the epoch (nowTimestamp), the OUT1 and OUT2 values. A
    // value that is not a finite number is drawn as a gap. A time earlier than the last one (the
    // clock was set back) is drawn at its own time, as a new segment; a step back of more than
    // ReadingSeries::maxStepBack starts the chart afresh. Returns false, holding nothing, when
    // time is not a finite number.
    bool append(double time, double out1, double out2);
    // Forgets every reading and fits all again; the time axis shows the minute up to now.
    void clear();

    std::size_t size() const { return series.size(); }
    const ReadingSeries &readings() const { return series; }
    View view() const { return currentView; }
    // The axes move with the readings (FitAll or Follow).
    bool isFollowing() const { return currentView != View::Still; }
    // The whole record, and go on showing it, as a double-click does.
    void fitAll();
    // The newest readings over the time span now shown, and go on showing them.
    void followNewest();
    // Leave the axes where they are.
    void stayStill();

    // The value axes' titles: the quantity and unit that OUT1 and OUT2 carry.
    void setChannelTitles(const QString &out1, const QString &out2);

    QCustomPlot *widget() const { return plot; }
    SummaryGraph *curve1() const { return out1Curve; }
    SummaryGraph *curve2() const { return out2Curve; }
    ChartMenu *menu() const { return contextMenu; }
    ChartReadout *readout() const { return cursorReadout; }

signals:
    void viewChanged(TimeChart::View view);

private:
    // The lowest and highest value of one channel; low > high while there is none.
    struct Extremes
    {
        double low;
        double high;
    };
    static Extremes noExtremes();
    static void include(Extremes *extremes, double low, double high);

    void clearReadings();
    void setView(View view);
    void showData();
    void takeIn(double time);
    void resetExtremes();
    Extremes extremesWithin(int channel, double from, double to);
    void userChangedRange();

    QCustomPlot *plot;
    ReadingSeries series;
    SummaryGraph *out1Curve;
    SummaryGraph *out2Curve;
    ChartMenu *contextMenu;
    ChartReadout *cursorReadout;
    View currentView = View::FitAll;
    // The time span that Follow keeps.
    double followSpan = 0;
    bool settingRange = false;
    // Each channel's extremes since the chart was cleared, kept as readings arrive, so that
    // fitting the whole record costs nothing however many readings and silences it holds.
    Extremes extremes[ReadingSeries::channelCount];
    // The time of the reading appended last, which a clock step back puts before the latest.
    double newestTime = 0;
    // Reused for the value axes' fits, so that a reading allocates nothing.
    ReadingSeries::View fitView;
};
