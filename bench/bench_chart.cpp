// One reading with a long record held: the append and a full redraw of the chart at 820 x 400,
// offscreen, and the memory that the chart holds per reading.
#include "timechart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Two random walks: a walk looks alike at every length (its swings grow with the square root of
// the time shown, as does its whole range), so the figures compare the chart's costs, not
// pictures of different complexity.
class Walk
{
public:
    void next(double *out1, double *out2)
    {
        value1 += step(random);
        value2 += step(random);
        *out1 = value1;
        *out2 = value2;
    }

private:
    std::mt19937 random{20260420};
    std::normal_distribution<double> step{0.0, 0.05};
    double value1 = 12;
    double value2 = 4;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TimeChart::setGlobalOptions({QColor("#d9d9d9"), QColor("#000000"), true});
    constexpr double start = 1776706889.0;
    constexpr int samples = 20;
    for (const std::size_t count :
         {std::size_t(3600), std::size_t(86400), std::size_t(604800), std::size_t(10000000)}) {
        QCustomPlot widget;
        widget.resize(820, 400);
        widget.show();
        auto *chart = new TimeChart(&widget);
        widget.replot(QCustomPlot::rpImmediateRefresh);

        // The same record twice: the first fills the widget's own caches (tick label images),
        // so that the second counts only what the chart holds for its readings.
        std::size_t heapBefore = 0;
        Walk walk;
        double out1 = 0;
        double out2 = 0;
        for (int pass = 0; pass < 2; ++pass) {
            chart->clear();
            widget.replot(QCustomPlot::rpImmediateRefresh);
            heapBefore = heapInUse();
            walk = Walk();
            for (std::size_t i = 0; i < count; ++i) {
                walk.next(&out1, &out2);
                chart->append(start + double(i), out1, out2);
            }
            widget.replot(QCustomPlot::rpImmediateRefresh);
        }
        const double bytesPerReading = double(heapInUse() - heapBefore) / double(count);

        std::vector<double> ms;
        QElapsedTimer clock;
        for (int k = 0; k < samples; ++k) {
            walk.next(&out1, &out2);
            clock.start();
            chart->append(start + double(count + std::size_t(k)), out1, out2);
            widget.replot(QCustomPlot::rpImmediateRefresh);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const double median = (ms[samples / 2 - 1] + ms[samples / 2]) / 2;
        std::printf("chart points=%zu ms_per_reading=%.3f bytes_per_reading=%.1f\n", count, median, bytesPerReading);
        std::fflush(stdout);
    }
    return 0;
}
