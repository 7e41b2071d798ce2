// The chart's clock and the labels of its time axis, in a zone 5:30 east of UTC so that a
// label in UTC would show.
#include "files/timetext.h"
#include "timeaxisitem.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>
#include <ctime>
#include <limits>

class TestPlotTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labels_data();
    void labels();
    void belowFiveHundredIsNow_data();
    void belowFiveHundredIsNow();
    void axisAtStartShowsTheLastMinute();
    void labelsDifferOverAFewSeconds();
    void ticksOnTheClock_data();
    void ticksOnTheClock();
    void nowTimestampIsNow();

private:
    static QString label(double value) { return TimeAxisItem().getTickLabel(value, QLocale(), 'g', 6); }
    static QString nowLabel() { return TimeText::shortText(QDateTime::currentDateTime()); }
};

void TestPlotTime::initTestCase()
{
    qputenv("TZ", "XST-5:30");
    tzset();
    // Labels keep ASCII digits whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
}

void TestPlotTime::labels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("500 is a time") << 500.0 << "01/01 05:38:20";
    QTest::newRow("local time") << 1776706889.0 << "04/20 23:11:29";
    QTest::newRow("fraction rounded down") << 1776706889.999 << "04/20 23:11:29";
    QTest::newRow("two-digit month and day") << 1772672523.0 << "03/05 06:32:03";
    QTest::newRow("local new year, no year shown") << 1798750800.0 << "01/01 02:30:00";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("year 10000") << 253402300800.0 << "";
}

void TestPlotTime::labels()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(label(value), text);
}

void TestPlotTime::belowFiveHundredIsNow_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("0") << 0.0;
    QTest::newRow("499.999") << 499.999;
    QTest::newRow("negative") << -1e12;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
}

void TestPlotTime::belowFiveHundredIsNow()
{
    QFETCH(double, value);
    const QString before = nowLabel();
    const QString text = label(value);
    const QString after = nowLabel();
    QVERIFY2(text == before || text == after, qPrintable(text));
}

// Before the first reading the axis shows the minute up to now: distinct times, the last of
// them no later than now.
void TestPlotTime::axisAtStartShowsTheLastMinute()
{
    QCustomPlot plot;
    plot.resize(820, 400);
    new TimeChart(&plot);
    plot.replot();
    const double now = nowTimestamp();
    const QVector<double> ticks = plot.xAxis->tickVector();
    QVERIFY(ticks.size() >= 2);
    QVERIFY(ticks.first() >= now - 61 && ticks.last() <= now);
    QVector<QString> texts = plot.xAxis->tickVectorLabels();
    std::sort(texts.begin(), texts.end());
    QVERIFY(std::adjacent_find(texts.begin(), texts.end()) == texts.end());
}

// The first readings span a second or two; no two ticks may then show the same time.
void TestPlotTime::labelsDifferOverAFewSeconds()
{
    QCustomPlot plot;
    plot.resize(820, 400);
    TimeChart *chart = new TimeChart(&plot);
    chart->append(1776706889.0, 20, 30);
    chart->append(1776706890.0, 21, 31);
    plot.replot();
    QVector<QString> texts = plot.xAxis->tickVectorLabels();
    QVERIFY(texts.size() >= 2);
    std::sort(texts.begin(), texts.end());
    QVERIFY(std::adjacent_find(texts.begin(), texts.end()) == texts.end());
}

void TestPlotTime::ticksOnTheClock_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("labelEnd");
    // A numeric axis would step by 2.5 s, 25 s, 25 min and 2.5 h here.
    QTest::newRow("10 s") << 10.0 << 2.0 << "";
    QTest::newRow("100 s") << 100.0 << 30.0 << "0";
    QTest::newRow("100 min") << 6000.0 << 1800.0 << "0:00";
    QTest::newRow("10 h") << 36000.0 << 10800.0 << ":00:00";
    QTest::newRow("a week") << 604800.0 << 172800.0 << " 00:00:00";
}

// Whole steps of the local clock, in a zone whose hours start at half past the hours of UTC.
void TestPlotTime::ticksOnTheClock()
{
    QFETCH(double, span);
    QFETCH(double, step);
    QFETCH(QString, labelEnd);
    QCustomPlot plot;
    plot.resize(820, 400);
    new TimeChart(&plot);
    plot.xAxis->setRange(1776706889.3, 1776706889.3 + span);
    plot.replot();
    const QVector<double> ticks = plot.xAxis->tickVector();
    QVERIFY(ticks.size() >= 2);
    QCOMPARE(ticks[1] - ticks[0], step);
    for (const QString &text : plot.xAxis->tickVectorLabels())
        QVERIFY2(text.endsWith(labelEnd), qPrintable(text));
}

void TestPlotTime::nowTimestampIsNow()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const double now = nowTimestamp();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(now >= before / 1000.0 && now <= after / 1000.0);
}

QTEST_MAIN(TestPlotTime)
#include "tst_plottime.moc"
