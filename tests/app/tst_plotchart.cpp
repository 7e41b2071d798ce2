// The chart: its set-up, gaps, spikes at every zoom, following the data, and a redraw whose
// cost does not grow with the record.
#include "commalocale.h"
#include "summarygraph.h"
#include "timeaxisitem.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QElapsedTimer>
#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// 2026-04-20 17:41:29 UTC
constexpr double start = 1776706889.0;
// Not a whole number of summary buckets, so the newest readings are in none.
constexpr int readings = 200002;

using Runs = std::vector<ReadingSeries::Run>;

int gapCount(const Runs &runs)
{
    return int(
        std::count_if(runs.begin(), runs.end(), [](const ReadingSeries::Run &run) { return std::isnan(run.low); }));
}

double highest(const Runs &runs)
{
    double value = -std::numeric_limits<double>::infinity();
    for (const ReadingSeries::Run &run : runs)
        if (!std::isnan(run.high))
            value = std::max(value, run.high);
    return value;
}

double lowest(const Runs &runs)
{
    double value = std::numeric_limits<double>::infinity();
    for (const ReadingSeries::Run &run : runs)
        if (!std::isnan(run.low))
            value = std::min(value, run.low);
    return value;
}

} // namespace

class TestPlotChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void setUp();
    void gaps_data();
    void gaps();
    void gapKeptWhenSummarised();
    void manySilencesStayCheap();
    void spikeKeptWhenZoomedOut_data();
    void spikeKeptWhenZoomedOut();
    void following_data();
    void following();
    void clearStartsOver();
    void clockSetBackStartsAfresh();
    void clockStepBackKeepsChart_data();
    void clockStepBackKeepsChart();
    void clockStepBackInLongRecord();
    void valuesThatAreNoNumbersAreGaps();
    void equalChannelsBothShow();
    void axisNumbersWithPoints();
    void redrawCostStaysFlat();

private:
    void fill(int count, double out1 = 1.0, double out2 = 2.0);
    const ReadingSeries::View &drawn(int curve);
    QPoint centre() const { return plot->axisRect()->rect().center(); }

    std::unique_ptr<QCustomPlot> plot;
    TimeChart *chart = nullptr;
};

void TestPlotChart::initTestCase()
{
    TimeChart::setGlobalOptions({QColor("#d9d9d9"), QColor("#000000"), true});
}

void TestPlotChart::init()
{
    plot = std::make_unique<QCustomPlot>();
    plot->resize(820, 400);
    plot->show();
    chart = new TimeChart(plot.get());
}

void TestPlotChart::cleanup()
{
    plot.reset();
}

// One reading a second from start on, alternating slightly so that no run is flat.
void TestPlotChart::fill(int count, double out1, double out2)
{
    const double first = chart->size() == 0 ? start : start + double(chart->size());
    for (int i = 0; i < count; ++i)
        chart->append(first + i, out1 + (i % 2) * 0.1, out2 - (i % 2) * 0.1);
}

const ReadingSeries::View &TestPlotChart::drawn(int curve)
{
    plot->replot();
    return (curve == 0 ? chart->curve1() : chart->curve2())->drawn();
}

void TestPlotChart::setUp()
{
    QCOMPARE(plot->toPixmap().toImage().pixelColor(2, 2), QColor(217, 217, 217));
    QCOMPARE(plot->xAxis->basePen().color(), QColor(0, 0, 0));
    QCOMPARE(plot->xAxis->tickLabelColor(), QColor(0, 0, 0));
    QCOMPARE(plot->antialiasedElements(), QCP::AntialiasedElements(QCP::aeAll));
    QVERIFY(dynamic_cast<TimeAxisItem *>(plot->xAxis->ticker().data()));
    QCOMPARE(plot->xAxis->tickLabelPadding(), 17);
    QCOMPARE(plot->yAxis->tickLabelPadding(), 10);
    QCOMPARE(plot->yAxis2->tickLabelPadding(), 10);
    QVERIFY(plot->yAxis2->visible());
    QCOMPARE(plot->yAxis2->tickLabelColor(), QColor(0, 0, 0));
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        QVERIFY(axis->grid()->visible());
        QCOMPARE(axis->grid()->pen().color().alpha(), 255);
    }
    QCOMPARE(chart->curve1()->valueAxis(), plot->yAxis);
    QCOMPARE(chart->curve2()->valueAxis(), plot->yAxis2);
    QCOMPARE(plot->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(plot->interactions().testFlag(QCP::iRangeDrag));
    QVERIFY(plot->interactions().testFlag(QCP::iRangeZoom));
    QCOMPARE(chart->curve1()->pen(), QPen(QColor(255, 0, 0), 1.5));
    QCOMPARE(chart->curve2()->pen(), QPen(QColor(0, 0, 255), 2.5));
}

void TestPlotChart::gaps_data()
{
    QTest::addColumn<double>("silence");
    QTest::addColumn<int>("gaps");
    QTest::newRow("6 s starts a segment") << 6.0 << 1;
    QTest::newRow("5 s does not") << 5.0 << 0;
    QTest::newRow("4 s does not") << 4.0 << 0;
}

void TestPlotChart::gaps()
{
    QFETCH(double, silence);
    QFETCH(int, gaps);
    for (const double t : {0.0, 1.0, 2.0, 2.0 + silence, 3.0 + silence})
        chart->append(start + t, 20, 30);
    for (int curve = 0; curve < 2; ++curve) {
        const Runs &runs = drawn(curve).runs;
        QCOMPARE(int(runs.size()), 5 + gaps);
        QCOMPARE(gapCount(runs), gaps);
        if (gaps)
            QVERIFY(std::isnan(runs[3].low));
    }
}

// Zoomed out, runs of many readings are drawn; none may reach across a silence.
void TestPlotChart::gapKeptWhenSummarised()
{
    fill(123457);
    const double lastBefore = start + 123456;
    const double firstAfter = lastBefore + 600;
    for (int i = 0; i < 76543; ++i)
        chart->append(firstAfter + i, 1, 2);
    for (int curve = 0; curve < 2; ++curve) {
        const ReadingSeries::View &view = drawn(curve);
        QVERIFY(view.summarised);
        const Runs &runs = view.runs;
        QCOMPARE(gapCount(runs), 1);
        for (const ReadingSeries::Run &run : runs)
            QVERIFY(!(run.begin <= lastBefore && run.end >= firstAfter));
    }
}

// A device that answers one poll in ten: every reading is a segment of its own.
void TestPlotChart::manySilencesStayCheap()
{
    for (int i = 0; i < 100000; ++i)
        chart->append(start + 10.0 * i, 1 + (i % 2), 2);
    const ReadingSeries::View &view = drawn(0);
    QVERIFY(view.summarised);
    QVERIFY(int(view.runs.size()) <= plot->axisRect()->width() + 2);
}

void TestPlotChart::spikeKeptWhenZoomedOut_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("spike");
    QTest::newRow("first reading") << 0 << 100.0;
    QTest::newRow("inside a run") << 77777 << 100.0;
    QTest::newRow("at a run's start") << 65536 << -100.0;
    QTest::newRow("last reading, outside any bucket") << readings - 1 << -100.0;
}

void TestPlotChart::spikeKeptWhenZoomedOut()
{
    QFETCH(int, index);
    QFETCH(double, spike);
    fill(index);
    chart->append(start + index, spike, 2);
    fill(readings - 1 - index);
    const ReadingSeries::View &view = drawn(0);
    QVERIFY(view.summarised);
    const Runs &runs = view.runs;
    QVERIFY(int(runs.size()) <= plot->axisRect()->width() + 2);
    QCOMPARE(spike > 0 ? highest(runs) : lowest(runs), spike);
    QVERIFY(plot->yAxis->range().contains(spike));
}

void TestPlotChart::following_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("wheel zoom") << "wheel";
    QTest::newRow("drag") << "drag";
}

void TestPlotChart::following()
{
    QFETCH(QString, gesture);
    fill(50, 20, 30);
    chart->append(start + 50, -7, 31);
    plot->replot();
    QVERIFY(chart->isFollowing());
    QVERIFY(plot->xAxis->range().contains(start) && plot->xAxis->range().contains(start + 50));
    QVERIFY(plot->yAxis->range().contains(-7) && plot->yAxis->range().contains(20.1));
    QVERIFY(plot->yAxis2->range().contains(29.9) && plot->yAxis2->range().contains(31));

    const QPointF at = centre();
    if (gesture == "wheel") {
        QWheelEvent wheel(at, plot->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot.get(), &wheel);
    } else {
        const QPointF to = at + QPointF(80, 30);
        QMouseEvent press(QEvent::MouseButtonPress, at, plot->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to.toPoint()), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, plot->mapToGlobal(to.toPoint()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot.get(), &press);
        QApplication::sendEvent(plot.get(), &move);
        QApplication::sendEvent(plot.get(), &release);
    }
    QVERIFY(!chart->isFollowing());
    const QCPRange keys = plot->xAxis->range();
    const QCPRange values = plot->yAxis->range();
    const QCPRange values2 = plot->yAxis2->range();
    fill(100, 50, 60);
    QCOMPARE(plot->xAxis->range(), keys);
    QCOMPARE(plot->yAxis->range(), values);
    QCOMPARE(plot->yAxis2->range(), values2);

    QTest::mouseDClick(plot.get(), Qt::LeftButton, Qt::NoModifier, centre());
    QVERIFY(chart->isFollowing());
    QVERIFY(plot->xAxis->range().contains(start + 150));
    QVERIFY(plot->yAxis->range().contains(50));
    QVERIFY(plot->yAxis2->range().contains(60));
}

void TestPlotChart::clearStartsOver()
{
    fill(10);
    QWheelEvent wheel(centre(), plot->mapToGlobal(centre()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot.get(), &wheel);
    const double before = nowTimestamp();
    chart->clear();
    const double after = nowTimestamp();
    QCOMPARE(chart->size(), std::size_t(0));
    QVERIFY(chart->isFollowing());
    // The minute up to now.
    const QCPRange keys = plot->xAxis->range();
    QVERIFY(keys.upper >= before && keys.upper <= after);
    QCOMPARE(keys.size(), 60.0);
    QVERIFY(drawn(0).runs.empty());
}

void TestPlotChart::clockSetBackStartsAfresh()
{
    fill(10);
    QVERIFY(chart->append(start - 3600, 5, 6));
    QCOMPARE(chart->size(), std::size_t(1));
    QVERIFY(plot->xAxis->range().contains(start - 3600));
    QVERIFY(!plot->xAxis->range().contains(start));

    QVERIFY(!chart->append(std::numeric_limits<double>::quiet_NaN(), 5, 6));
    QVERIFY(!chart->append(std::numeric_limits<double>::infinity(), 5, 6));
    QCOMPARE(chart->size(), std::size_t(1));
}

void TestPlotChart::clockStepBackKeepsChart_data()
{
    QTest::addColumn<double>("stepBack"); // seconds
    QTest::addColumn<bool>("kept");
    QTest::newRow("1 ms (an NTP correction)") << 0.001 << true;
    QTest::newRow("5 minutes") << 300.0 << true;
    QTest::newRow("10 minutes") << 600.0 << true;
    QTest::newRow("10 minutes and a second: afresh") << 601.0 << false;
}

// Readings after the step are drawn at their own times, after a gap, and the earlier ones stay.
void TestPlotChart::clockStepBackKeepsChart()
{
    QFETCH(double, stepBack);
    QFETCH(bool, kept);
    fill(10);
    const double stepped = start + 9 - stepBack;
    for (int i = 0; i < 6; ++i)
        QVERIFY(chart->append(stepped + i, 5, 6));

    QCOMPARE(chart->size(), std::size_t(kept ? 16 : 6));
    QCOMPARE(plot->xAxis->range().contains(start), kept);
    QVERIFY(plot->xAxis->range().contains(stepped + 5));
    const Runs runs = drawn(0).runs;
    QCOMPARE(int(runs.size()), kept ? 17 : 6);
    if (!kept)
        return;
    // The first piece, a gap, then the second from its own first time on.
    QCOMPARE(runs[9].begin, start + 9);
    QVERIFY(std::isnan(runs[10].low));
    QCOMPARE(runs[11].begin, stepped);
    QCOMPARE(runs[11].low, 5.0);
    QCOMPARE(lowest(runs), 1.0);

    // Both pieces are on the picture: the red line at 5 over the second piece's times. OUT2,
    // fitted to its own axis, tops out at the same height, so it is taken off the picture.
    chart->curve2()->setVisible(false);
    const QImage image = plot->toPixmap().toImage();
    const int x = int(plot->xAxis->coordToPixel(stepped + 2.5));
    const int y = int(plot->yAxis->coordToPixel(5));
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor colour = image.pixelColor(x, y + dy);
        red = red || (colour.red() > 200 && colour.green() < 100 && colour.blue() < 100);
    }
    QVERIFY2(red, "no OUT1 line over the readings after the step");
}

void TestPlotChart::clockStepBackInLongRecord()
{
    fill(readings);
    const double stepped = start + readings - 300;
    for (int i = 0; i < 100; ++i)
        chart->append(stepped + i, 50, 60);
    QCOMPARE(chart->size(), std::size_t(readings + 100));
    const ReadingSeries::View &view = drawn(0);
    QVERIFY(view.summarised);
    QCOMPARE(highest(view.runs), 50.0);
    QCOMPARE(lowest(view.runs), 1.0);
    QVERIFY(int(view.runs.size()) <= 2 * plot->axisRect()->width() + 4);
}

void TestPlotChart::valuesThatAreNoNumbersAreGaps()
{
    chart->append(start, 20, 30);
    chart->append(start + 1, std::numeric_limits<double>::quiet_NaN(), 31);
    chart->append(start + 2, std::numeric_limits<double>::infinity(), 32);
    chart->append(start + 3, 1e300, 33);
    chart->append(start + 4, 21, 34);
    QCOMPARE(gapCount(drawn(0).runs), 3);
    QCOMPARE(gapCount(drawn(1).runs), 0);
    QVERIFY(plot->yAxis->range().upper < 100);
}

// Two channels that read alike draw one over the other: both must still show.
void TestPlotChart::equalChannelsBothShow()
{
    for (int i = 0; i < 60; ++i)
        chart->append(start + i, 20 + (i % 7) * 0.5, 20 + (i % 7) * 0.5);
    plot->replot();
    const QImage image = plot->toPixmap().toImage();
    const QRect area = plot->axisRect()->rect().adjusted(2, 2, -2, -2);
    int red = 0;
    int blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
            blue += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
        }
    QVERIFY2(red > 200 && blue > 200, qPrintable(QString("red %1, blue %2 pixels").arg(red).arg(blue)));
}

// The readings show with a point whatever the desktop's locale: the axes write them so too.
void TestPlotChart::axisNumbersWithPoints()
{
    CommaLocale comma;
    QString error;
    QVERIFY2(comma.apply(&error), qPrintable(error));
    QCustomPlot german;
    german.resize(820, 400);
    TimeChart germanChart(&german);
    for (int i = 0; i < 10; ++i)
        germanChart.append(start + i, 24.5 + i * 0.01, 42.1 + i * 0.05);
    german.replot();
    const QStringList labels = german.yAxis->tickVectorLabels().toList() + german.yAxis2->tickVectorLabels().toList();
    QVERIFY2(labels.filter(".").size() > 0 && labels.filter(",").isEmpty(), qPrintable(labels.join(" ")));
}

// A coarse guard against a redraw that walks the whole record; the benchmark measures it.
void TestPlotChart::redrawCostStaysFlat()
{
    for (int i = 0; i < 600000; ++i)
        chart->append(start + i, 12 + std::sin(i * 0.001) * 4, 4 + (i % 97) * 0.01);
    plot->replot();
    QVERIFY(int(drawn(0).runs.size()) <= plot->axisRect()->width() + 2);
    std::vector<qint64> ns;
    QElapsedTimer clock;
    for (int k = 0; k < 5; ++k) {
        clock.start();
        chart->append(start + 600000 + k, 12, 4);
        plot->replot(QCustomPlot::rpImmediateRefresh);
        ns.push_back(clock.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    QVERIFY2(ns[2] < 100 * 1000000, qPrintable(QString::number(ns[2] / 1e6) + " ms"));
}

QTEST_MAIN(TestPlotChart)
#include "tst_plotchart.moc"
