// The line overview beside the main window: its rows open a connection here, and it leaves the
// transmitter this window is connected to to this window.
#include "lineoverview.h"
#include "mainwindow.h"
#include "search.h"

void Main::setUpOverview()
{
    lineOverview = new LineOverview(this);
    lineOverview->setTap(&windowLine.tap());
    connect(lineOverview, &LineOverview::openRequested, this, [this](const ConnectInfo &device) {
        if (connectFlag)
            leaveConnectedState();
        connect(device);
    });
    connect(lineOverview, &LineOverview::lineChanged, this,
            [this](const LineFile::Line &line) { remembered.setOverviewLine(line); });
    connect(SearchWindow, &Search::watchRequested, this, [this](const LineFile::Line &line) {
        SearchWindow->close();
        lineOverview->watch(line);
        lineOverview->showBeside(this);
        lineOverview->start();
    });
}

void Main::on_MenuLineOverview_triggered()
{
    lineOverview->showBeside(this);
}
