#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// Every reading of the two output channels since the chart was cleared, held once, with a
// min/max summary by levels that grows as readings arrive. Any time range is then drawn from
// about one run of readings per pixel, whatever the number of readings in it, and a spike stays
// in the summary's maximum at every level.
//
// Readings come in time order as the wall clock gives it. A reading more than gapSeconds after the
// one before it starts a new segment: what is handed out for drawing has a gap between segments,
// as nothing was measured there. The clock may be set back (an NTP correction): a reading earlier
// than the one before, by up to maxStepBack, starts a new piece, which is drawn at its own times
// after a gap, overlapping the earlier piece where their times overlap; nothing is dropped. A
// larger step back starts the series afresh.
class ReadingSeries
{
public:
    static constexpr int channelCount = 2;
    static constexpr double gapSeconds = 5.0;
    static constexpr double maxStepBack = 600.0;

    // time: seconds since the epoch. A channel value that is not a finite number of single
    // precision (as the device sends them) is held as missing: a gap.
    void append(double time, double out1, double out2);
    void clear();

    std::size_t size() const { return count; }
    bool isEmpty() const { return count == 0; }
    // The earliest and the latest time held, whatever the order they came in.
    double firstTime() const;
    double lastTime() const;

    // The smallest and largest value held on either channel; false while there is none.
    bool valueRange(double *low, double *high) const;

    // What draws one channel over a time range: runs of readings in time order. A run is one
    // reading, or the extremes of the readings between its first and its last time. A run with
    // NaN extremes is a gap: between segments, or where no value came.
    struct Run
    {
        double begin;
        double end;
        double low;
        double high;
    };
    struct View
    {
        // false: every reading in the range, one run each; true: runs of many readings.
        bool summarised = false;
        std::vector<Run> runs;
    };

    // The view of channel (0 or 1) over the times from..to on a width of pixels: every reading
    // while there are at most two per pixel, else runs from the summary level that gives one or
    // two pixels per run, with gaps only where the silence is at least a pixel wide. One reading
    // beyond each end is included so that the line runs to the plot's edges. After a clock step
    // back the pieces follow one another, each in time order, with a gap run between them: a run
    // earlier than the one before it begins the next piece. view is refilled, reusing its memory.
    void visible(int channel, double from, double to, int pixels, View *view) const;

private:
    struct Reading
    {
        double time;
        float value[channelCount];
    };
    // Minimum and maximum of a run of readings; low > high while the run holds no value.
    struct Extent
    {
        float low[channelCount];
        float high[channelCount];
    };

    // Readings in time order, with their summary.
    class Piece
    {
    public:
        void append(const Reading &reading);
        std::size_t size() const { return readings.size(); }
        double firstTime() const { return readings.front().time; }
        double lastTime() const { return readings.back().time; }
        // Appends this piece's runs over from..to to view (see ReadingSeries::visible).
        void visible(int channel, double from, double to, int pixels, View *view) const;

    private:
        static Extent emptyExtent();
        static void include(Extent *extent, const Reading &reading);
        static void include(Extent *extent, const Extent &other);
        static std::size_t bucketSize(std::size_t level) { return std::size_t(4) << level; }

        void summariseLast();
        Extent extentOf(std::size_t begin, std::size_t end) const;
        std::size_t firstIndexAtOrAfter(double time) const;
        std::size_t firstIndexAfter(double time) const;
        void appendRun(int channel, std::size_t begin, std::size_t end, std::vector<Run> *runs) const;

        // deque: no reallocation spike and no spare capacity however long the record grows.
        std::deque<Reading> readings;
        // levels[k] holds the extent of each complete, aligned run of bucketSize(k) readings. A run
        // of 2 would give as many points as its readings, so the smallest run is 4.
        std::vector<std::deque<Extent>> levels;
        // Index of the first reading of every segment after the first, ascending.
        std::vector<std::size_t> segmentStarts;
    };

    // Each piece after the first began with a clock step back.
    std::vector<Piece> pieces;
    std::size_t count = 0;
    float low = 0;
    float high = 0;
    bool hasValue = false;
};
