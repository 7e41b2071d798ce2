#include "constant.h"
#include "main.h"
#include "readthread.h"
#include "search.h"

#include <QThread>

void Main::on_MenuConnect_triggered()
{
    // Connect, chosen while connected, disconnects first.
    if (connectFlag)
        leaveConnectedState();
    SearchWindow->getPort();
    // A ConnectInfo the dialog emits runs the connection sequence while the dialog is still open.
    SearchWindow->exec();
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
    // Only the factory pages, beyond Device Info, suspend the live poll.
    readThread->readStart(page < Constant::deviceInfoPage);
    readThread->setPage(page + 1);
}

void Main::leaveConnectedState()
{
    setWindowTitle(title);
    connectFlag = false;
    threadStop();
}
