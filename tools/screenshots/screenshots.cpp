// Takes the README's screenshots: the real windows against simulated transmitters, driven as a
// technician would (Device > Connect, the port typed, Search, a row taken, Connect, each page,
// the pointer resting on the chart). Run under Xvfb from the build tree:
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/screenshots/ruvi-screenshots docs
// --dark takes the Measurement and Configuration pages under Fusion with a dark palette
// (dark-*.png); --scaled takes the Measurement page alone (scaled-measurement.png), to be run at
// a scale factor on a screen large enough for it, for example with QT_SCALE_FACTOR=2 and
// -screen 0 2560x2048x24; --german the Measurement page in German with the Device menu open
// (german.png), taken from the screen, which holds the menu. --overview takes the line overview
// alone, --batch the summary of its Apply configuration....
#include "batchapplydialog.h"
#include "darkpalette.h"
#include "formdisplay.h"
#include "linemonitor.h"
#include "lineoverview.h"
#include "mainwindow.h"
#include "search.h"
#include "simulator.h"
#include "timechart.h"
#include "translations.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <qcustomplot.h>

namespace {

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

bool saved(const QPixmap &shot, const QString &path)
{
    const bool ok = !shot.isNull() && shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool save(QWidget *widget, const QString &path)
{
    return saved(widget->grab(), path);
}

// The screen where the window is, with whatever pops up over it (an open menu).
bool saveScreen(QWidget *window, const QString &path)
{
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    return saved(window->screen()->grabWindow(0, at.x(), at.y(), window->width(), window->height()), path);
}

// Done once it holds, failed (with what was waited for) if it never does.
bool waitedFor(const std::function<bool()> &done, int timeoutMs, const char *what)
{
    waitFor(done, timeoutMs);
    if (!done())
        std::fprintf(stderr, "ruvi-screenshots: no %s within %d s\n", what, timeoutMs / 1000);
    return done();
}

// The pointer resting on the chart at three quarters of its width.
void restOnChart(QCustomPlot *chart)
{
    const QRect area = chart->axisRect()->rect();
    const QPointF at(area.left() + area.width() * 0.75, area.top() + area.height() * 0.3);
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
}

// The line overview with ten transmitters at three line settings, one of them gone silent, and
// the main window connected to another on the same line.
bool overviewShot(const QDir &out)
{
    QVector<DeviceConfig> devices;
    LineFile::Line line;
    const QStringList lines{"", ",baud=19200,frame=E81,type=9", ",baud=38400,type=1,mode=1"};
    for (int id = 1; id <= 10; ++id) {
        QString error;
        devices.append(*parseDeviceConfig(
            QString("id=%1%2,serial=RV2403-%3").arg(id).arg(lines.at(id % 3)).arg(id, 4, 10, QChar('0')), &error));
        line.devices.append(ConnectInfo{id, {}, id % 3, id % 3 == 1 ? 2 : 0});
    }
    SimulatorOptions options;
    options.lineDelay = false;
    Simulator sim(devices, options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "ruvi-screenshots: %s\n", qPrintable(error));
        return false;
    }
    line.portName = sim.portPath();
    Main window;
    ConnectInfo main = line.devices.at(1);
    main.portName = line.portName;
    window.connect(main);
    auto *overview = window.findChild<LineOverview *>();
    overview->resize(1240, 440);
    overview->watch(line);
    overview->show();
    overview->start();
    settle(6000);
    sim.setFault(7, Fault::Silent);
    settle(4000);
    const bool ok = save(overview, out.filePath("line-overview.png"));
    overview->stop();
    return ok;
}

// The line overview's Apply configuration... to five transmitters, one of which refuses the new
// unit: the summary.
bool batchShot(const QDir &out)
{
    QVector<DeviceConfig> devices;
    LineFile::Line line;
    for (int id = 1; id <= 5; ++id) {
        QString error;
        const QString fault = id == 3 ? ",fault=exception,fault_reg=86,fault_writes=1" : "";
        devices.append(*parseDeviceConfig(
            QString("id=%1,serial=RV2403-%2%3").arg(id).arg(id, 4, 10, QChar('0')).arg(fault), &error));
        line.devices.append(ConnectInfo{id, {}, 0, 0});
    }
    SimulatorOptions options;
    options.lineDelay = false;
    Simulator sim(devices, options);
    QString error;
    QTemporaryDir dir;
    QFile profile(dir.filePath("site.json"));
    if (!sim.start(&error) || !profile.open(QIODevice::WriteOnly) ||
        profile.write(R"({"format": "ruvi-profile", "version": 1,
                          "settings": {"unit": "Imperial", "alarm_delay": 30, "filter": "Heavy"}})") < 0) {
        std::fprintf(stderr, "ruvi-screenshots: %s\n", qPrintable(error + profile.errorString()));
        return false;
    }
    profile.close();
    line.portName = sim.portPath();
    LineOverview overview;
    overview.resize(1240, 440);
    overview.watch(line);
    overview.setProfileQuery([&](QWidget *) { return profile.fileName(); });
    overview.show();
    overview.start();
    settle(3000);
    overview.table()->selectAll();
    bool ok = false;
    QTimer::singleShot(0, [&] {
        BatchApplyDialog *dialog = nullptr;
        waitFor([&] { return (dialog = qobject_cast<BatchApplyDialog *>(QApplication::activeModalWidget())); }, 5000);
        if (!dialog)
            return;
        waitFor([&] { return !dialog->isBusy(); }, 20000);
        dialog->applyButton()->click();
        waitFor([&] { return !dialog->isBusy(); }, 20000);
        settle(500);
        ok = save(dialog, out.filePath("batch-apply.png"));
        dialog->reject();
    });
    overview.findChild<QPushButton *>("overviewApply")->click();
    overview.stop();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    followScreenScale();
    QApplication app(argc, argv);
    substituteFormFont();
    const QStringList arguments = app.arguments().mid(1);
    const bool dark = arguments.contains("--dark");
    const bool scaled = arguments.contains("--scaled");
    const bool german = arguments.contains("--german");
    if (german) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        installTranslations(app);
    }
    const QStringList folders = arguments.filter(QRegularExpression("^[^-]"));
    const QDir out(folders.isEmpty() ? "docs" : folders.first());
    if (dark) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(darkPalette());
    }
    if (arguments.contains("--overview"))
        return overviewShot(out) ? 0 : 1;
    if (arguments.contains("--batch"))
        return batchShot(out) ? 0 : 1;
    const QString prefix = dark ? "dark-" : scaled ? "scaled-" : german ? "german-" : "";
    const bool everything = prefix.isEmpty();

    QVector<DeviceConfig> devices;
    for (const char *text :
         {"id=1,type=3,mode=2,model=HT-M47C,serial=RV2403-0001", "id=5,baud=19200,frame=E81,type=9,model=DP-9C",
          "id=12,baud=38400,type=1,mode=1,relay=0,model=HT-V1"}) {
        QString error;
        devices.append(*parseDeviceConfig(text, &error));
    }
    // Without the line's transmission time every reply comes well inside the scan's waits.
    SimulatorOptions options;
    options.lineDelay = false;
    Simulator sim(devices, options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "ruvi-screenshots: %s\n", qPrintable(error));
        return 1;
    }

    Main window;
    // Nobody is there to answer: Exit gives up the rows recorded meanwhile.
    window.setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    // More readings a minute than the real second-long pause, so the chart has a history.
    ReadThread::Timings worker;
    worker.delayTime = 150;
    window.setWorkerTimings(worker);
    window.show();

    bool ok = true;
    QTimer::singleShot(300, [&] {
        auto *dialog = window.findChild<Search *>();
        auto *lastId = dialog->findChild<QSpinBox *>("spinBox_lastId");
        auto *search = dialog->findChild<QPushButton *>("pushButton_search");
        auto *table = dialog->findChild<QTableWidget *>("tableWidget");
        auto *progress = dialog->findChild<QProgressBar *>("progressBar");
        dialog->findChild<QComboBox *>("ComboBox_port")->setEditText(sim.portPath());
        if (everything) {
            // The whole range, stopped once two transmitters are found.
            lastId->setValue(lastId->maximum());
            search->click();
            ok = waitedFor([&] { return table->rowCount() >= 2; }, 120000, "two rows in the quick scan") && ok;
            settle(200);
            ok = save(dialog, out.filePath("device-scan-quick.png")) && ok;
            search->click();
            ok = waitedFor([&] { return search->text() == "Search"; }, 10000, "end of the stopped scan") && ok;
        }
        // The quick scan over the IDs the three transmitters use.
        lastId->setValue(12);
        search->click();
        waitFor([&] { return progress->value() >= 100; }, 120000);
        settle(300);
        if (everything)
            ok = save(dialog, out.filePath("device-scan.png")) && ok;
        table->selectRow(0);
        dialog->findChild<QPushButton *>("pushButton_connect")->click();
    });
    window.findChild<QAction *>("MenuConnect")->trigger();

    auto *tabs = window.findChild<QTabWidget *>("tabWidget");
    if (german) {
        settle(12000);
        auto *device = window.findChild<QMenu *>("menuDevice");
        window.menuBar()->setActiveAction(device->menuAction());
        settle(500);
        ok = saveScreen(&window, out.filePath("german.png")) && ok;
        device->close();
        window.allClose();
        return ok ? 0 : 1;
    }
    settle(40000);
    ok = save(&window, out.filePath(prefix + "measurement.png")) && ok;
    if (everything) {
        QCustomPlot *chart = window.chart().widget();
        restOnChart(chart);
        settle(300);
        ok = save(chart, out.filePath("chart-readout.png")) && ok;
    }
    const QStringList pages = everything ? QStringList{"configuration.png", "display.png", "device-info.png"}
                              : dark     ? QStringList{"configuration.png"}
                                         : QStringList();
    for (int i = 0; i < pages.size(); ++i) {
        tabs->setCurrentIndex(i + 1);
        settle(2500);
        ok = save(&window, out.filePath(prefix + pages[i])) && ok;
    }
    if (everything) {
        // Device 1 falls silent: its values greyed; then it answers again, the line monitor open.
        tabs->setCurrentIndex(0);
        settle(2500);
        sim.setFault(1, Fault::Silent);
        ok = waitedFor([&] { return window.statusBar()->currentMessage().startsWith("No reply"); }, 15000,
                       "stale reading") &&
             ok;
        settle(1500);
        ok = save(&window, out.filePath("stale-reading.png")) && ok;
        window.findChild<QAction *>("MenuLineMonitor")->trigger();
        settle(1000);
        sim.setFault(1, Fault::None);
        // The first replies again below the requests that got none.
        waitFor([&] { return window.statusBar()->currentMessage().isEmpty(); }, 10000);
        settle(600);
        ok = save(window.findChild<LineMonitor *>(), out.filePath("line-monitor.png")) && ok;
    }
    window.allClose();
    return ok ? 0 : 1;
}
