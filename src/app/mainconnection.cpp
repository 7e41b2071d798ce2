#include "main.h"

void Main::on_MenuConnect_triggered()
{
    if (connectFlag)
        leaveConnectedState();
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
