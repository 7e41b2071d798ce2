#include "main.h"
#include "search.h"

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
    // The factory pages (4 and up) are read with the live poll suspended.
    readThread->readStart(page < 4);
    readThread->setPage(page + 1);
}

void Main::leaveConnectedState()
{
    setWindowTitle(title);
    connectFlag = false;
    threadStop();
}
