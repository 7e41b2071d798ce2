// The forms under a dark desktop palette: wherever a form fixes a colour it fixes its partner
// too, so every text stays readable. Measured on the rendered widgets: each widget is drawn with
// its text and without it; where the two differ is the text, and its colour is compared with the
// background drawn there without it.
#include "about.h"
#include "darkpalette.h"
#include "framerows.h"
#include "line/frame.h"
#include "linemonitor.h"
#include "liverig.h"
#include "model/constant.h"
#include "search.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

// Luminances 0 (black) to 1 (white) a text must stand apart from its background by. Black on
// the chart's grey 217 is 0.69 apart, the legend's red marker on it 0.48, white on the tabs'
// grey 245 0.09.
constexpr double clearMargin = 0.4;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as WCAG defines it.
double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Takes the text off a widget (blank true) or puts it back (false); none for a widget that shows
// no text of a kind measured here.
using Blanker = std::function<void(bool blank)>;

std::optional<Blanker> blankerOf(QWidget *widget)
{
    if (auto label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return [label, text](bool blank) { label->setText(blank ? QString() : text); };
    }
    if (auto button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = button->text();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return [button, text](bool blank) { button->setText(blank ? QString() : text); };
    }
    if (auto combo = qobject_cast<QComboBox *>(widget)) {
        const int index = combo->currentIndex();
        const QString text = combo->currentText();
        if (index < 0 || text.trimmed().isEmpty())
            return std::nullopt;
        return [combo, index, text](bool blank) { combo->setItemText(index, blank ? QString() : text); };
    }
    if (auto spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        auto edit = spin->findChild<QLineEdit *>();
        const QString text = edit->text();
        // The spin box must not take the blank text for a value.
        return [edit, text](bool blank) {
            const QSignalBlocker quiet(edit);
            edit->setText(blank ? QString() : text);
        };
    }
    if (auto group = qobject_cast<QGroupBox *>(widget)) {
        const QString title = group->title();
        if (title.trimmed().isEmpty())
            return std::nullopt;
        // A space keeps the title's height, so the contents do not move.
        return [group, title](bool blank) { group->setTitle(blank ? QString(" ") : title); };
    }
    return std::nullopt;
}

struct Measured
{
    bool drawn = false;
    QRgb text = 0;
    QRgb background = 0;
};

using Counts = std::map<QRgb, int>;

QRgb commonest(const Counts &counts)
{
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

// The text's colour is the one farthest in luminance from the background: the core of its strokes,
// where antialiasing has not blended them into it.
QRgb farthestFrom(QRgb background, const Counts &candidates)
{
    const double back = luminance(background);
    return std::max_element(candidates.begin(), candidates.end(),
                            [back](auto a, auto b) {
                                return std::fabs(luminance(a.first) - back) < std::fabs(luminance(b.first) - back);
                            })
        ->first;
}

// Drawn from the window, so that what shows through a widget without a background of its own is
// there too.
QImage drawn(QWidget *widget, const QRect &area)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, area.topLeft()), area.size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

Measured measure(QWidget *widget, const Blanker &blank)
{
    const QImage with = drawn(widget, widget->rect());
    blank(true);
    const QImage without = drawn(widget, widget->rect());
    blank(false);

    Counts text;
    Counts under;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++text[with.pixel(x, y)];
                ++under[without.pixel(x, y)];
            }
    Measured result;
    if (text.empty())
        return result;
    result.drawn = true;
    result.background = commonest(under);
    result.text = farthestFrom(result.background, text);
    return result;
}

// A tab's text cannot be taken off without the tabs changing their widths; but within the text's
// own box there is nothing but the text and its background.
Measured measureTab(QTabBar *bar, int index)
{
    QRect box = bar->fontMetrics().boundingRect(bar->tabText(index).trimmed());
    box.moveCenter(bar->tabRect(index).center());
    const QImage image = drawn(bar, box);
    Counts counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    Measured result;
    result.drawn = counts.size() > 1;
    result.background = commonest(counts);
    result.text = farthestFrom(result.background, counts);
    return result;
}

// Every visible widget with a text under root; a spin box's or combo box's inner parts count as
// the box.
QList<QWidget *> textWidgets(QWidget *root)
{
    QList<QWidget *> found;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->width() < 4 || widget->height() < 4)
            continue;
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) ||
            qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        if (blankerOf(widget))
            found << widget;
    }
    return found;
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readableOnEveryPage_data();
    void readableOnEveryPage();
    void readableInTheDialogs();
    void monitorVerdictsStandOut_data();
    void monitorVerdictsStandOut();

private:
    void checkAll(QWidget *root, int minimumCount);
    void check(QWidget *widget, const QString &what, const Measured &seen);

    QStringList unreadable;
};

void TestTheme::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(darkPalette());
}

void TestTheme::check(QWidget *widget, const QString &what, const Measured &seen)
{
    const QString name = QString("%1 (%2)%3").arg(widget->objectName(), widget->metaObject()->className(), what);
    if (!seen.drawn)
        unreadable << name + ": no text drawn";
    else if (std::fabs(luminance(seen.text) - luminance(seen.background)) < clearMargin)
        unreadable << QString("%1: %2 on %3").arg(name, QColor(seen.text).name(), QColor(seen.background).name());
}

void TestTheme::checkAll(QWidget *root, int minimumCount)
{
    const QList<QWidget *> widgets = textWidgets(root);
    QVERIFY2(widgets.size() >= minimumCount, qPrintable(QString::number(widgets.size())));
    unreadable.clear();
    for (QWidget *widget : widgets)
        check(widget, QString(), measure(widget, *blankerOf(widget)));
    QVERIFY2(unreadable.isEmpty(), qPrintable("\n" + unreadable.join('\n')));
}

void TestTheme::readableOnEveryPage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("minimumCount");
    // Type 3 in mode 2 shows every quantity and every group.
    QTest::newRow("Measurement") << 3 << 0 << 29;
    QTest::newRow("Configuration") << 3 << 1 << 30;
    QTest::newRow("Display") << 3 << 2 << 20;
    QTest::newRow("Device Info") << 3 << 3 << 18;
    // Without analog outputs their fields are disabled: grey, and still readable.
    QTest::newRow("Display, disabled fields") << 2 << 2 << 20;
}

// Connected, then disconnected, so that no reading changes a text while it is measured.
void TestTheme::readableOnEveryPage()
{
    QFETCH(int, type);
    QFETCH(int, page);
    QFETCH(int, minimumCount);
    LiveRig::Connected rig(LiveRig::device(type, 2));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LiveRig::child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY(!window.isConnected());

    auto *tabs = LiveRig::child<QTabWidget>(&window, "tabWidget");
    tabs->setCurrentIndex(page);
    checkAll(tabs->currentWidget(), minimumCount);
    if (QTest::currentTestFailed())
        return;
    auto *bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        check(bar, " " + bar->tabText(i).trimmed(), measureTab(bar, i));
    QVERIFY2(unreadable.isEmpty(), qPrintable("\n" + unreadable.join('\n')));
}

void TestTheme::readableInTheDialogs()
{
    Search search;
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    checkAll(&search, 5);
    if (QTest::currentTestFailed())
        return;

    About about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    checkAll(&about, 5);
}

void TestTheme::monitorVerdictsStandOut_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark palette") << true;
    QTest::newRow("light palette") << false;
}

// The colour that marks a bad frame, on the pixels of its row: WCAG's 4.5:1 to the background.
// The fault: #800000 on a dark base, 1.01:1.
void TestTheme::monitorVerdictsStandOut()
{
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    LineMonitor monitor;
    LineTap::Exchange bad;
    bad.sentMs = QDateTime::currentMSecsSinceEpoch();
    bad.portName = "ttyUSB0";
    bad.baudRate = 9600;
    bad.request = Frame::readRequest(1, Constant::prodType, 1);
    bad.verdict = Frame::Verdict::BadCrc;
    bad.reply = QByteArray::fromHex("01030200057848");
    bad.roundTripUs = 12345;
    monitor.take({bad});
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    auto *table = monitor.findChild<QTableView *>();
    QVERIFY(table);
    QTRY_COMPARE(table->model()->rowCount(), 2);
    // The reply's row, which carries the verdict.
    const QRect cell = table->visualRect(table->model()->index(1, FrameRows::verdictColumn));
    const QImage image = table->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    Counts counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QRgb background = commonest(counts);
    const QRgb text = farthestFrom(background, counts);
    QApplication::setPalette(before);
    const double ratio = (std::max(luminance(text), luminance(background)) + 0.05) /
                         (std::min(luminance(text), luminance(background)) + 0.05);
    QVERIFY2(ratio >= 4.5,
             qPrintable(
                 QString("%1 on %2: %3:1").arg(QColor(text).name(), QColor(background).name()).arg(ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
