// The line as the window shows it: the line monitor, the link health in the status bar and the
// line options.
#include "linefeed.h"
#include "linemonitor.h"
#include "lineoverview.h"
#include "lineoptionsdialog.h"
#include "linkhealth.h"
#include "mainwindow.h"
#include "search.h"

#include <QLabel>
#include <QStatusBar>
#include <QThread>

void Main::setUpLine()
{
    lineFeed = new LineFeed(windowLine.tap(), this);
    lineMonitor = new LineMonitor(this);
    linkHealth = new LinkHealth(windowLine.tap(), this);
    lineOptions = new LineOptionsDialog(this);
    // The Device Scan dialog's reply timeout is the line's own.
    connect(SearchWindow, &Search::replyTimeoutChosen, this, [this](int ms) {
        LineOptions options = windowLine.options();
        options.replyTimeoutMs = ms;
        useLineOptions(options);
    });
    auto *healthLabel = new QLabel;
    healthLabel->setObjectName("labelLinkHealth");
    healthLabel->setToolTip(tr("The connection; its requests: valid replies, no reply, bad frames (CRC, address, "
                               "function, length, echo or incomplete) and exception replies; the last round trip"));
    statusBar()->addPermanentWidget(healthLabel);
    healthLabel->hide();
    // The link health takes the bar's width it needs and the message gets the rest; cut short,
    // the message is still whole under the pointer.
    QObject::connect(statusBar(), &QStatusBar::messageChanged, statusBar(), &QStatusBar::setToolTip);

    connect(lineFeed, &LineFeed::arrived, lineMonitor, &LineMonitor::take);
    connect(lineFeed, &LineFeed::arrived, linkHealth, &LinkHealth::take);
    connect(readThread.get(), &ReadThread::readSignal, linkHealth, &LinkHealth::reading);
    connect(readThread.get(), &ReadThread::portLostSignal, linkHealth, &LinkHealth::portLost);
    connect(readThread.get(), &ReadThread::portBackSignal, linkHealth, &LinkHealth::portBack);
    connect(thread.get(), &QThread::started, linkHealth, &LinkHealth::pollingStarted);
    connect(thread.get(), &QThread::finished, linkHealth, &LinkHealth::pollingStopped);

    connect(linkHealth, &LinkHealth::summaryChanged, healthLabel, [healthLabel](const QString &summary) {
        healthLabel->setText(summary);
        healthLabel->setVisible(!summary.isEmpty());
    });
    connect(linkHealth, &LinkHealth::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(linkHealth, &LinkHealth::withdrawn, this, [this](const QString &text) {
        if (statusBar()->currentMessage() == text)
            statusBar()->clearMessage();
    });
    // Stale values stay on screen, greyed.
    connect(linkHealth, &LinkHealth::staleChanged, this, [this](bool stale) {
        for (QLabel *label : qAsConst(labelMeasureValueArray))
            label->setEnabled(!stale);
    });
}

void Main::on_MenuLineMonitor_triggered()
{
    lineMonitor->showBeside(this);
}

void Main::on_MenuLineOptions_triggered()
{
    if (const auto chosen = lineOptions->ask(windowLine.options()))
        useLineOptions(*chosen);
}

void Main::putLineOptions(const LineOptions &options)
{
    windowLine.setOptions(options);
    SearchWindow->showLineOptions(windowLine.options());
    lineOverview->setLineOptions(windowLine.options());
}

void Main::useLineOptions(const LineOptions &options)
{
    putLineOptions(options);
    remembered.setLinePauseMs(windowLine.options().pauseMs);
    remembered.setLineRetries(windowLine.options().retries);
    remembered.setLineReplyTimeoutMs(windowLine.options().replyTimeoutMs);
}
