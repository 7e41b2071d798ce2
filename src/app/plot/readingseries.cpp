#include "readingseries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float missing = std::numeric_limits<float>::quiet_NaN();

// The device sends single-precision values; anything else is no measurement.
float heldValue(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return missing;
    return float(value);
}

} // namespace

void ReadingSeries::append(double time, double out1, double out2)
{
    if (!pieces.empty() && time < pieces.back().lastTime()) {
        if (pieces.back().lastTime() - time > maxStepBack)
            clear();
        else
            pieces.emplace_back();
    }
    if (pieces.empty())
        pieces.emplace_back();
    const Reading reading{time, {heldValue(out1), heldValue(out2)}};
    pieces.back().append(reading);
    ++count;
    for (const float value : reading.value) {
        if (std::isnan(value))
            continue;
        low = hasValue ? std::min(low, value) : value;
        high = hasValue ? std::max(high, value) : value;
        hasValue = true;
    }
}

void ReadingSeries::clear()
{
    pieces = {};
    count = 0;
    hasValue = false;
}

double ReadingSeries::firstTime() const
{
    double first = pieces.front().firstTime();
    for (const Piece &piece : pieces)
        first = std::min(first, piece.firstTime());
    return first;
}

double ReadingSeries::lastTime() const
{
    double last = pieces.front().lastTime();
    for (const Piece &piece : pieces)
        last = std::max(last, piece.lastTime());
    return last;
}

void ReadingSeries::Piece::append(const Reading &reading)
{
    if (!readings.empty() && reading.time - readings.back().time > gapSeconds)
        segmentStarts.push_back(readings.size());
    readings.push_back(reading);
    if (readings.size() % bucketSize(0) == 0)
        summariseLast();
}

bool ReadingSeries::valueRange(double *lowest, double *highest) const
{
    if (!hasValue)
        return false;
    *lowest = low;
    *highest = high;
    return true;
}

void ReadingSeries::visible(int channel, double from, double to, int pixels, View *view) const
{
    view->runs.clear();
    view->summarised = false;
    if (!(from <= to))
        return;
    for (const Piece &piece : pieces) {
        // A piece wholly outside the range adds nothing to it; the only piece still gives its
        // readings next to the range.
        if (pieces.size() > 1 && (piece.lastTime() < from || piece.firstTime() > to))
            continue;
        if (!view->runs.empty()) {
            const double begin = piece.firstTime();
            view->runs.push_back({begin, begin, missing, missing});
        }
        piece.visible(channel, from, to, pixels, view);
    }
}

void ReadingSeries::Piece::visible(int channel, double from, double to, int pixels, View *view) const
{
    std::size_t begin = firstIndexAtOrAfter(from);
    if (begin > 0)
        --begin;
    const std::size_t end = std::min(firstIndexAfter(to) + 1, readings.size());
    const std::size_t count = end - begin;
    const std::size_t width = std::size_t(std::max(pixels, 1));

    std::size_t run = 1;
    const bool summarised = count > 2 * width;
    if (summarised) {
        run = bucketSize(0);
        while (count > run * width)
            run *= 2;
        view->summarised = true;
    }

    // Runs are aligned to multiples of their length, so that a whole run is one summary bucket;
    // a run is cut where a segment starts. Zoomed out, a silence narrower than a pixel cannot be
    // seen, and cutting there would only multiply the runs (a device that answers one poll in
    // ten makes every reading a segment), so only the wider ones cut.
    const double narrowest = summarised ? (to - from) / double(width) : 0;
    auto gap = std::upper_bound(segmentStarts.begin(), segmentStarts.end(), begin);
    const auto skipNarrowGaps = [&] {
        while (gap != segmentStarts.end() && *gap < end && readings[*gap].time - readings[*gap - 1].time < narrowest)
            ++gap;
    };
    skipNarrowGaps();
    for (std::size_t a = begin; a < end;) {
        std::size_t b = std::min((a / run + 1) * run, end);
        if (gap != segmentStarts.end() && *gap < b)
            b = *gap;
        appendRun(channel, a, b, &view->runs);
        a = b;
        if (gap != segmentStarts.end() && *gap == a && a < end) {
            const double between = (readings[a - 1].time + readings[a].time) / 2;
            view->runs.push_back({between, between, missing, missing});
            ++gap;
            skipNarrowGaps();
        }
    }
}

ReadingSeries::Extent ReadingSeries::Piece::emptyExtent()
{
    Extent extent;
    for (int c = 0; c < channelCount; ++c) {
        extent.low[c] = std::numeric_limits<float>::infinity();
        extent.high[c] = -std::numeric_limits<float>::infinity();
    }
    return extent;
}

void ReadingSeries::Piece::include(Extent *extent, const Reading &reading)
{
    for (int c = 0; c < channelCount; ++c) {
        if (std::isnan(reading.value[c]))
            continue;
        extent->low[c] = std::min(extent->low[c], reading.value[c]);
        extent->high[c] = std::max(extent->high[c], reading.value[c]);
    }
}

void ReadingSeries::Piece::include(Extent *extent, const Extent &other)
{
    for (int c = 0; c < channelCount; ++c) {
        extent->low[c] = std::min(extent->low[c], other.low[c]);
        extent->high[c] = std::max(extent->high[c], other.high[c]);
    }
}

// Called when the last four readings complete a bucket of level 0; each second bucket of a
// level completes one of the next level, so appending stays amortised constant time.
void ReadingSeries::Piece::summariseLast()
{
    Extent extent = emptyExtent();
    for (std::size_t i = readings.size() - bucketSize(0); i < readings.size(); ++i)
        include(&extent, readings[i]);
    for (std::size_t level = 0;; ++level) {
        if (level == levels.size())
            levels.emplace_back();
        std::deque<Extent> &buckets = levels[level];
        buckets.push_back(extent);
        if (buckets.size() % 2 != 0)
            break;
        include(&extent, buckets[buckets.size() - 2]);
    }
}

// The extent of the readings begin..end-1 from the fewest buckets: at each step the largest
// complete bucket that starts there and fits, else one reading.
ReadingSeries::Extent ReadingSeries::Piece::extentOf(std::size_t begin, std::size_t end) const
{
    Extent extent = emptyExtent();
    std::size_t a = begin;
    while (a < end) {
        std::size_t level = 0;
        while (level < levels.size() && a % bucketSize(level) == 0 && a + bucketSize(level) <= end)
            ++level;
        if (level == 0) {
            include(&extent, readings[a]);
            ++a;
        } else {
            include(&extent, levels[level - 1][a / bucketSize(level - 1)]);
            a += bucketSize(level - 1);
        }
    }
    return extent;
}

std::size_t ReadingSeries::Piece::firstIndexAtOrAfter(double time) const
{
    const auto it =
        std::partition_point(readings.begin(), readings.end(), [time](const Reading &r) { return r.time < time; });
    return std::size_t(it - readings.begin());
}

std::size_t ReadingSeries::Piece::firstIndexAfter(double time) const
{
    const auto it =
        std::partition_point(readings.begin(), readings.end(), [time](const Reading &r) { return r.time <= time; });
    return std::size_t(it - readings.begin());
}

void ReadingSeries::Piece::appendRun(int channel, std::size_t begin, std::size_t end, std::vector<Run> *runs) const
{
    if (end - begin == 1) {
        const Reading &reading = readings[begin];
        runs->push_back({reading.time, reading.time, reading.value[channel], reading.value[channel]});
        return;
    }
    const Extent extent = extentOf(begin, end);
    const bool empty = extent.low[channel] > extent.high[channel];
    runs->push_back({readings[begin].time, readings[end - 1].time, empty ? missing : extent.low[channel],
                     empty ? missing : extent.high[channel]});
}
