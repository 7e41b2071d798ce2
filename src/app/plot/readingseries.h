#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// Every reading of the two output channels since the chart was cleared, held once, with a
// min/max summary by levels that grows as readings arrive. Any time range is then drawn from
// about one run of readings per pixel, whatever the number of readings in it, and a spike stays
// in the summary's maximum at every level.
//
// Readings come in time order. A reading more than gapSeconds after the one before it starts a
// new segment: what is handed out for drawing has a gap between segments, as nothing was measured
// there.
class ReadingSeries
{
public:
    static constexpr int channelCount = 2;
    static constexpr double gapSeconds = 5.0;

    // time: seconds since the epoch, not earlier than lastTime(). A channel value that is not a
    // finite number of single precision (as the device sends them) is held as missing: a gap.
    void append(double time, double out1, double out2);
    void clear();

    std::size_t size() const { return readings.size(); }
    bool isEmpty() const { return readings.empty(); }
    double firstTime() const { return readings.front().time; }
    double lastTime() const { return readings.back().time; }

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
    // beyond each end is included so that the line runs to the plot's edges. view is refilled,
    // reusing its memory.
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
    // levels[k] holds the extent of each complete, aligned run of bucketSize(k) readings. A run of
    // 2 would give as many points as its readings, so the smallest run is 4.
    std::vector<std::deque<Extent>> levels;
    // Index of the first reading of every segment after the first, ascending.
    std::vector<std::size_t> segmentStarts;
    float low = 0;
    float high = 0;
    bool hasValue = false;
};
