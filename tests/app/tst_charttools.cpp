// The chart's tools: its context menu (save and copy the picture, fit all, follow), the read-out
// at the cursor, and a value axis for each channel.
#include "chartmenu.h"
#include "chartreadout.h"
#include "files/timetext.h"
#include "liverig.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <qcustomplot.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// 2026-04-20 17:41:29 UTC
constexpr double start = 1776706889.0;
constexpr double missing = std::numeric_limits<double>::quiet_NaN();

bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestChartTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void contextMenuOffersTheTools();
    void saveImage_data();
    void saveImage();
    void saveImageFailure();
    void copyImage();
    void fitAll();
    void followKeepsTheSpan();
    void followTurnedOff();
    void readout_data();
    void readout();
    void readoutHidesWhenTheMouseLeaves();
    void channelsOnTheirOwnAxes();
    void axisTitlesFromTheProduct();

private:
    // One reading a second from start on: OUT1 i / 2, OUT2 -i for reading i.
    void fill(int count);
    QPointF pointAt(double time) const;
    void moveMouse(const QPointF &to);
    void wheel();

    std::unique_ptr<QCustomPlot> plot;
    TimeChart *chart = nullptr;
};

void TestChartTools::initTestCase()
{
    TimeChart::setGlobalOptions({QColor("#d9d9d9"), QColor("#000000"), true});
}

void TestChartTools::init()
{
    plot = std::make_unique<QCustomPlot>();
    plot->resize(820, 400);
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    chart = new TimeChart(plot.get());
}

void TestChartTools::cleanup()
{
    plot.reset();
}

void TestChartTools::fill(int count)
{
    for (int i = 0; i < count; ++i)
        chart->append(start + i, i / 2.0, -i);
    plot->replot();
}

QPointF TestChartTools::pointAt(double time) const
{
    return QPointF(plot->xAxis->coordToPixel(time), plot->axisRect()->rect().center().y());
}

void TestChartTools::moveMouse(const QPointF &to)
{
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to.toPoint()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(plot.get(), &move);
}

void TestChartTools::wheel()
{
    const QPointF at = plot->axisRect()->rect().center();
    QWheelEvent event(at, plot->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot.get(), &event);
}

void TestChartTools::contextMenuOffersTheTools()
{
    const QPoint at = plot->axisRect()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, plot->mapToGlobal(at));
    QApplication::sendEvent(plot.get(), &event);
    QMenu *menu = chart->menu()->menu();
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().remove('&');
    QCOMPARE(texts, (QStringList{"Save image...", "Copy image", "Fit all", "Follow"}));
    QVERIFY(chart->menu()->followAction()->isChecked());
    menu->close();
}

void TestChartTools::saveImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("PNG") << "chart.png"
                         << "chart.png";
    QTest::newRow("PDF") << "chart.PDF"
                         << "chart.PDF";
    QTest::newRow("no suffix: PNG") << "chart"
                                    << "chart.png";
}

// The picture of the chart as it shows: its size, its background, both curves.
void TestChartTools::saveImage()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    fill(100);
    QTemporaryDir dir;
    QStringList asked;
    chart->menu()->setSaveFileQuery([&](QWidget *, const QString &caption, const QString &, const QString &filter) {
        asked << caption << filter;
        return dir.filePath(name);
    });
    chart->menu()->saveImageAction()->trigger();
    QCOMPARE(asked, (QStringList{"Save chart image", "PNG image (*.png);;PDF document (*.pdf)"}));

    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (written.endsWith(".PDF")) {
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 1000);
        return;
    }
    const QImage image(file.fileName(), "PNG");
    QCOMPARE(image.size(), plot->size());
    QCOMPARE(image.pixelColor(2, 2), QColor(217, 217, 217));
    QVERIFY(hasColour(image, QColor(255, 0, 0)));
    QVERIFY(hasColour(image, QColor(0, 0, 255)));
}

void TestChartTools::saveImageFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no such folder/chart.png");
    QString error;
    QVERIFY(!ChartMenu::saveImage(plot.get(), path, &error));
    QVERIFY2(error.startsWith(path + ": ") && error.size() > path.size() + 2, qPrintable(error));

    chart->menu()->setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    const QStringList opened = LiveRig::modalsOpenedBy([&] { chart->menu()->saveImageAction()->trigger(); });
    QCOMPARE(opened, QStringList{"Error: The chart image was not saved to " + error + " [OK]"});
}

void TestChartTools::copyImage()
{
    fill(10);
    QApplication::clipboard()->clear();
    chart->menu()->copyImageAction()->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), plot->size());
    QVERIFY(hasColour(image, QColor(255, 0, 0)));
}

void TestChartTools::fitAll()
{
    fill(100);
    wheel();
    QCOMPARE(chart->view(), TimeChart::View::Still);
    QVERIFY(!chart->menu()->followAction()->isChecked());
    chart->menu()->fitAllAction()->trigger();
    QCOMPARE(chart->view(), TimeChart::View::FitAll);
    QVERIFY(chart->menu()->followAction()->isChecked());
    chart->append(start + 100, 50, -100);
    QVERIFY(plot->xAxis->range().contains(start) && plot->xAxis->range().contains(start + 100));
    QVERIFY(plot->yAxis->range().contains(0) && plot->yAxis->range().contains(50));
    QVERIFY(plot->yAxis2->range().contains(-100) && plot->yAxis2->range().contains(0));
}

// The span shown when Follow was chosen moves along with the newest reading, and each value axis
// fits what is in that span, not the whole record.
void TestChartTools::followKeepsTheSpan()
{
    fill(200);
    plot->xAxis->setRange(start + 150, start + 200);
    QCOMPARE(chart->view(), TimeChart::View::Still);
    chart->menu()->followAction()->trigger();
    QCOMPARE(chart->view(), TimeChart::View::Follow);
    QVERIFY(chart->menu()->followAction()->isChecked());

    for (int i = 200; i < 300; ++i)
        chart->append(start + i, 1000 + (i % 2), 2000 - (i % 2));
    const QCPRange keys = plot->xAxis->range();
    QCOMPARE(keys.size(), 50.0);
    QVERIFY(keys.contains(start + 299) && !keys.contains(start + 240));
    QVERIFY(plot->yAxis->range().contains(1000) && plot->yAxis->range().contains(1001));
    QVERIFY(!plot->yAxis->range().contains(99.5));
    QVERIFY(plot->yAxis2->range().contains(1999) && !plot->yAxis2->range().contains(-199));
}

void TestChartTools::followTurnedOff()
{
    fill(50);
    QVERIFY(chart->menu()->followAction()->isChecked());
    chart->menu()->followAction()->trigger();
    QCOMPARE(chart->view(), TimeChart::View::Still);
    const QCPRange keys = plot->xAxis->range();
    fill(100);
    QCOMPARE(plot->xAxis->range(), keys);

    QTest::mouseDClick(plot.get(), Qt::LeftButton, Qt::NoModifier, plot->axisRect()->rect().center());
    QVERIFY(chart->menu()->followAction()->isChecked());
}

void TestChartTools::readout_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("reading");
    QTest::addColumn<QString>("values");
    QTest::newRow("on a reading") << 10.0 << 10.0 << "OUT1 5.00\nOUT2 -10.00";
    QTest::newRow("nearer the next reading") << 10.7 << 11.0 << "OUT1 5.50\nOUT2 -11.00";
    QTest::newRow("a value that did not come") << 20.0 << 20.0 << "OUT1 --\nOUT2 -20.00";
    QTest::newRow("the first reading") << 0.0 << 0.0 << "OUT1 0.00\nOUT2 0.00";
    // A sensor's fault value, written with an exponent as the value labels write it.
    QTest::newRow("a huge value") << 24.0 << 24.0 << "OUT1 12.00\nOUT2 1.00e+38";
    QTest::newRow("within the gap time of the last") << 33.0 << 29.0 << "OUT1 14.50\nOUT2 -29.00";
    QTest::newRow("in a silence") << 300.0 << 0.0 << "";
    QTest::newRow("after the newest reading") << 640.0 << 0.0 << "";
}

void TestChartTools::readout()
{
    QFETCH(double, at);
    QFETCH(double, reading);
    QFETCH(QString, values);
    for (int i = 0; i < 30; ++i)
        chart->append(start + i, i == 20 ? missing : i / 2.0, i == 24 ? double(1e38f) : -i);
    // A silence of ten minutes, then one more reading.
    chart->append(start + 630, 1, 2);
    // The whole record on the screen: a few pixels are several seconds.
    plot->xAxis->setRange(start - 5, start + 635);
    plot->replot();

    moveMouse(pointAt(start + at));
    if (values.isEmpty()) {
        QVERIFY(!chart->readout()->isShown());
        QCOMPARE(chart->readout()->text(), QString());
        return;
    }
    QVERIFY(chart->readout()->isShown());
    QCOMPARE(chart->readout()->text(), TimeText::shortText(int2dt(start + reading)) + "\n" + values);
}

void TestChartTools::readoutHidesWhenTheMouseLeaves()
{
    fill(30);
    moveMouse(pointAt(start + 12));
    QVERIFY(chart->readout()->isShown());
    moveMouse(QPointF(2, 2));
    QVERIFY(!chart->readout()->isShown());
    moveMouse(pointAt(start + 12));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot.get(), &leave);
    QVERIFY(!chart->readout()->isShown());
}

// A dew point near -24 and a humidity near 2.8: each fills its own axis.
void TestChartTools::channelsOnTheirOwnAxes()
{
    for (int i = 0; i < 600; ++i)
        chart->append(start + i, -24 + 0.3 * std::sin(i * 0.05), 2.8 + 0.01 * std::cos(i * 0.07));
    plot->replot();
    const auto filled = [this](QCPAxis *axis, double low, double high) {
        const QCPRange range = axis->range();
        const double share = (axis->coordToPixel(low) - axis->coordToPixel(high)) / plot->axisRect()->height();
        return range.contains(low) && range.contains(high) && share > 0.9;
    };
    QVERIFY(filled(plot->yAxis, -24.3, -23.7));
    QVERIFY(filled(plot->yAxis2, 2.79, 2.81));
    QVERIFY(!plot->yAxis->range().contains(2.8));
    QVERIFY(!plot->yAxis2->range().contains(-24));
}

void TestChartTools::axisTitlesFromTheProduct()
{
    LiveRig::Connected rig(LiveRig::device(3, 2));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QCustomPlot *chartWidget = window.chart().widget();
    QCOMPARE(chartWidget->yAxis->label(), QString("OUT1 Temp (T) [℃]"));
    QCOMPARE(chartWidget->yAxis2->label(), QString("OUT2 RelHum (RH) [%]"));
    window.setUnit(1);
    QCOMPARE(chartWidget->yAxis->label(), QString("OUT1 Temp (T) [℉]"));
    QCOMPARE(chartWidget->yAxis->labelColor(), QColor(255, 0, 0));
    QCOMPARE(chartWidget->yAxis2->labelColor(), QColor(0, 0, 255));
}

QTEST_MAIN(TestChartTools)
#include "tst_charttools.moc"
