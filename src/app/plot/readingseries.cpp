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
    if (!readings.empty() && time - readings.back().time > gapSeconds)
        segmentStarts.push_back(readings.size());
    const Reading reading{time, {heldValue(out1), heldValue(out2)}};
    readings.push_back(reading);
    for (const float value : reading.value) {
        if (std::isnan(value))
            continue;
        low = hasValue ? std::min(low, value) : value;
        high = hasValue ? std::max(high, value) : value;
        hasValue = true;
    }
    if (readings.size() % bucketSize(0) == 0)
        summariseLast();
}

void ReadingSeries::clear()
{
    readings = {};
    levels = {};
    segmentStarts = {};
    hasValue = false;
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
    if (readings.empty() || !(from <= to))
        return;
    std::size_t begin = firstIndexAtOrAfter(from);
    if (begin > 0)
        --begin;
    const std::size_t end = std::min(firstIndexAfter(to) + 1, readings.size());
    const std::size_t count = end - begin;
    const std::size_t width = std::size_t(std::max(pixels, 1));

    std::size_t run = 1;
    if (count > 2 * width) {
        run = bucketSize(0);
        while (count > run * width)
            run *= 2;
        view->summarised = true;
    }

    // Runs are aligned to multiples of their length, so that a whole run is one summary bucket;
    // a run is cut where a segment starts. Zoomed out, a silence narrower than a pixel cannot be
    // seen, and cutting there would only multiply the runs (a device that answers one poll in
    // ten makes every reading a segment), so only the wider ones cut.
    const double narrowest = view->summarised ? (to - from) / double(width) : 0;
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

ReadingSeries::Extent ReadingSeries::emptyExtent()
{
    Extent extent;
    for (int c = 0; c < channelCount; ++c) {
        extent.low[c] = std::numeric_limits<float>::infinity();
        extent.high[c] = -std::numeric_limits<float>::infinity();
    }
    return extent;
}

void ReadingSeries::include(Extent *extent, const Reading &reading)
{
    for (int c = 0; c < channelCount; ++c) {
        if (std::isnan(reading.value[c]))
            continue;
        extent->low[c] = std::min(extent->low[c], reading.value[c]);
        extent->high[c] = std::max(extent->high[c], reading.value[c]);
    }
}

void ReadingSeries::include(Extent *extent, const Extent &other)
{
    for (int c = 0; c < channelCount; ++c) {
        extent->low[c] = std::min(extent->low[c], other.low[c]);
        extent->high[c] = std::max(extent->high[c], other.high[c]);
    }
}

// Called when the last four readings complete a bucket of level 0; each second bucket of a
// level completes one of the next level, so appending stays amortised constant time.
void ReadingSeries::summariseLast()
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
ReadingSeries::Extent ReadingSeries::extentOf(std::size_t begin, std::size_t end) const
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

std::size_t ReadingSeries::firstIndexAtOrAfter(double time) const
{
    const auto it =
        std::partition_point(readings.begin(), readings.end(), [time](const Reading &r) { return r.time < time; });
    return std::size_t(it - readings.begin());
}

std::size_t ReadingSeries::firstIndexAfter(double time) const
{
    const auto it =
        std::partition_point(readings.begin(), readings.end(), [time](const Reading &r) { return r.time <= time; });
    return std::size_t(it - readings.begin());
}

void ReadingSeries::appendRun(int channel, std::size_t begin, std::size_t end, std::vector<Run> *runs) const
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
