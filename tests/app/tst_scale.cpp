// The window at the desktop's scale factor, as main() sets it up: drawn at that factor and laid
// out as at a factor of 1. Run once at each factor (tests/app/desktop.cmake); the factor expected
// is the one the environment asks for.
#include "formdisplay.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <qcustomplot.h>

namespace {

double requestedFactor()
{
    const double global = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const double screen = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS", "1").split(';').first().toDouble();
    return global * screen;
}

QSize scaled(const QSize &size, double factor)
{
    return QSize(int(std::ceil(size.width() * factor)), int(std::ceil(size.height() * factor)));
}

} // namespace

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void windowDrawnAtFactor();
    void layoutAsAtFactorOne();
};

void TestScale::windowDrawnAtFactor()
{
    const double factor = requestedFactor();
    Main window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), factor);
    QCOMPARE(window.grab().toImage().size(), scaled(window.size(), factor));

    auto *chart = window.findChild<QCustomPlot *>("chart");
    QVERIFY(chart);
    QCOMPARE(chart->bufferDevicePixelRatio(), factor);
}

// The forms are laid out in pixels: the same logical pixels, text included, at every factor.
void TestScale::layoutAsAtFactorOne()
{
    Main window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(850, 730));
    auto *legend = window.findChild<QLabel *>("labelChannel1");
    QVERIFY(legend);
    // 12 pt at the screen's own dpi, which a factor leaves alone.
    QCOMPARE(QFontInfo(legend->font()).pixelSize(), qRound(12 * window.logicalDpiY() / 72.0));
}

int main(int argc, char *argv[])
{
    followScreenScale();
    QApplication app(argc, argv);
    substituteFormFont();
    TestScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
