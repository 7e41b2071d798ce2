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

void Main::on_tabWidget_currentChanged(int)
{
    if (!connectFlag)
        return;
}

void Main::leaveConnectedState()
{
    setWindowTitle(title);
    connectFlag = false;
}
