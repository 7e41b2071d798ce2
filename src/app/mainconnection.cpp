#include "lineoverview.h"
#include "linkhealth.h"
#include "mainwindow.h"
#include "search.h"
#include "workers/readthread.h"

void Main::on_MenuConnect_triggered()
{
    // Connect, chosen while connected, disconnects first.
    if (connectFlag)
        leaveConnectedState();
    SearchWindow->getPort();
    // A ConnectInfo the dialog emits runs the connection sequence while the dialog is still open.
    SearchWindow->exec();
    remembered.setQuickScanOptions(SearchWindow->quickScanOptions());
}

void Main::on_MenuDisconnect_triggered()
{
    if (!connectFlag)
        return;
    leaveConnectedState();
}

void Main::on_tabWidget_currentChanged(int page)
{
    if (!connectFlag)
        return;
    // Only the factory pages, from index 4 on, suspend the live poll; they are removed at start.
    constexpr int firstFactoryPage = 4;
    readThread->readStart(page < firstFactoryPage);
    readThread->setPage(page + 1);
}

void Main::leaveConnectedState()
{
    setWindowTitle(title);
    connectFlag = false;
    stopFollowing();
    threadStop();
    linkHealth->end();
    lineOverview->setMainDevice(std::nullopt);
    endRecord();
}
