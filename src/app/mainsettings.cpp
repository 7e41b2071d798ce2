// What the window remembers from one start to the next.
#include "chartmenu.h"
#include "linemonitor.h"
#include "lineoverview.h"
#include "mainwindow.h"
#include "model/constant.h"
#include "search.h"
#include "timechart.h"

void Main::restoreSettings()
{
    restoreGeometry(remembered.mainWindowGeometry());
    lineMonitor->restorePlace(remembered.lineMonitorGeometry());
    lineOverview->restorePlace(remembered.lineOverviewGeometry());
    lineOverview->restoreColumnState(remembered.lineOverviewColumns());
    if (const auto line = remembered.overviewLine())
        lineOverview->watch(*line);
    timeInterval(Constant::logInterval.indexOf(remembered.logInterval()));
    LineOptions options = windowLine.options();
    options.pauseMs = remembered.linePauseMs().value_or(options.pauseMs);
    options.retries = remembered.lineRetries().value_or(options.retries);
    options.replyTimeoutMs = remembered.lineReplyTimeoutMs().value_or(options.replyTimeoutMs);
    putLineOptions(options);
    SearchWindow->setQuickScanOptions(remembered.quickScanOptions());
    if (const auto last = remembered.lastConnection()) {
        SearchWindow->showConnection(*last);
        SearchWindow->setLastConnection(last);
    }

    plot->menu()->setFolder(remembered.folder(RememberedSettings::FileDialog::ChartImage));
    connect(plot->menu(), &ChartMenu::folderChanged, this, [this](const QString &folder) {
        remembered.setFolder(RememberedSettings::FileDialog::ChartImage, folder);
    });
    lineMonitor->setFolder(remembered.folder(RememberedSettings::FileDialog::LineMonitorSave));
    connect(lineMonitor, &LineMonitor::folderChanged, this, [this](const QString &folder) {
        remembered.setFolder(RememberedSettings::FileDialog::LineMonitorSave, folder);
    });
}

void Main::keepWindowPlaces()
{
    remembered.setMainWindowGeometry(saveGeometry());
    const QByteArray monitor = lineMonitor->place();
    if (!monitor.isEmpty())
        remembered.setLineMonitorGeometry(monitor);
    const QByteArray overview = lineOverview->place();
    if (!overview.isEmpty()) {
        remembered.setLineOverviewGeometry(overview);
        remembered.setLineOverviewColumns(lineOverview->columnState());
    }
}
