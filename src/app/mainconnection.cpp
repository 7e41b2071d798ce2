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
