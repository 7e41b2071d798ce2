#include "main.h"

// The Apply buttons write settings to the device, so each does nothing while not connected.

void Main::on_btnDisplayMode_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnUnitSelection_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnTempOffset_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnRelHumOffset_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnMobusConnect_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnAlarm_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnApplyOut1_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnApplyOut2_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnApplyOut3_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnApplyFilter_clicked()
{
    if (!connectFlag)
        return;
}

void Main::on_btnApplyAnalogCalib_clicked()
{
    if (!connectFlag)
        return;
}
