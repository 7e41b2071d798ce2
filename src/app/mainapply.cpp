#include "mainwindow.h"
#include "serverline.h"
#include "model/constant.h"
#include "settings/writecommand.h"
#include "translations.h"

#include <QMessageBox>
#include <QStatusBar>
#include <QTableWidget>

// The Apply buttons queue a write command with a new data list built from their group's widgets.
// Combo indexes go as they stand (-1 for no selection, which the worker refuses); the worker
// turns quantity indexes into the device's codes. The spin boxes that show values read from the
// device give what their read field says, and may refuse the group.

namespace {

QString settingText(int command)
{
    return constantText(WriteCommand::settingWord(command));
}

double index(const QComboBox *combo)
{
    return combo->currentIndex();
}

} // namespace

bool Main::queueWriteCommand(int command, const QList<double> &dataList,
                             std::initializer_list<const ReadField *> fields)
{
    if (!connectFlag)
        return false;
    for (const ReadField *field : fields) {
        const QString refusal = field->refusal(settingText(command));
        if (!refusal.isEmpty()) {
            QMessageBox::warning(this, tr("Error"), refusal);
            return false;
        }
    }
    readThread->setWriteCommand(command, dataList);
    return true;
}

void Main::on_btnDisplayMode_clicked()
{
    queueWriteCommand(Constant::displayModeApply, {index(Window.comBoxDisplayMode)});
}

void Main::on_btnUnitSelection_clicked()
{
    queueWriteCommand(Constant::unitApply, {index(Window.comBoxUnitSelection)});
}

void Main::on_btnTempOffset_clicked()
{
    queueWriteCommand(Constant::tempOffsetApply, {readFields->tempOffset.value()}, {&readFields->tempOffset});
}

void Main::on_btnRelHumOffset_clicked()
{
    queueWriteCommand(Constant::relHumOffsetApply, {readFields->relHumOffset.value()}, {&readFields->relHumOffset});
}

void Main::on_btnMobusConnect_clicked()
{
    const ConnectInfo to{int(readFields->deviceId.value()), connection.portName, Window.comBoxBaudRate->currentIndex(),
                         Window.comBoxDataFrame->currentIndex()};
    const QString serverLine = serverLineWarning(connection, to);
    if (!serverLine.isEmpty() &&
        QMessageBox::warning(this, tr("Server's line"), serverLine, QMessageBox::Apply | QMessageBox::Cancel,
                             QMessageBox::Cancel) != QMessageBox::Apply)
        return;
    if (queueWriteCommand(Constant::modbusConnectApply,
                          {readFields->deviceId.value(), index(Window.comBoxBaudRate), index(Window.comBoxDataFrame)},
                          {&readFields->deviceId}))
        noteModbusChange(to);
}

void Main::on_btnAlarm_clicked()
{
    // Setpoint and hysteresis sit between the activation and the delay, as the worker writes them.
    const ReadFields &f = *readFields;
    queueWriteCommand(Constant::alarmApply,
                      {index(Window.comBoxPhyQuantity), index(Window.comBoxActivate), f.setpoint.value(),
                       f.hysteresis.value(), f.delay.value(), index(Window.comBoxLatch)},
                      {&f.setpoint, &f.hysteresis, &f.delay});
}

void Main::on_btnApplyOut1_clicked()
{
    const ReadFields &f = *readFields;
    queueWriteCommand(
        Constant::out1Apply,
        {index(Window.comBoxPhyOut1), index(Window.comBoxAnalogOut1), f.highScale1.value(), f.lowScale1.value()},
        {&f.highScale1, &f.lowScale1});
}

void Main::on_btnApplyOut2_clicked()
{
    const ReadFields &f = *readFields;
    queueWriteCommand(
        Constant::out2Apply,
        {index(Window.comBoxPhyOut2), index(Window.comBoxAnalogOut2), f.highScale2.value(), f.lowScale2.value()},
        {&f.highScale2, &f.lowScale2});
}

void Main::on_btnApplyOut3_clicked()
{
    queueWriteCommand(Constant::out3Apply, {index(Window.comBoxPhyOut3)});
}

void Main::on_btnApplyFilter_clicked()
{
    queueWriteCommand(Constant::filterApply, {index(Window.comBoxFilter)});
}

void Main::on_btnApplyAnalogCalib_clicked()
{
    queueWriteCommand(Constant::analogCalibApply,
                      {index(Window.comBoxPCBType), index(Window.comBoxCountChannel), index(Window.comBoxCountPoint)});
}

void Main::showStatus(int command, bool ok, const QString &why)
{
    const QString setting = settingText(command);
    if (!ok) {
        QMessageBox::warning(this, tr("Error"), tr("Setting %1 Failure").arg(setting) + "\n" + why, QMessageBox::Yes);
        return;
    }
    if (command == Constant::unitApply)
        setUnit(Window.comBoxUnitSelection->currentIndex());
    statusBar()->showMessage(tr("Setting %1 Success").arg(setting));
    if (command == Constant::modbusConnectApply)
        followDevice();
}

void Main::setAnalog(const QList<int> &intArray1, const QList<int> &intArray2, const QList<int> &intArrayPWM)
{
    const auto cell = [this](int row, int column, const QString &text, bool isPwm) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        if (isPwm)
            item->setFlags(Qt::NoItemFlags);
        Window.tableWidget->setItem(row, column, item);
    };
    // A list shorter than the table (from a bad caller) fills the rows it holds.
    for (int row = 0; row < Window.tableWidget->rowCount(); ++row) {
        if (row < intArray1.size())
            cell(row, 0, QString::asprintf("%.3f", intArray1.at(row) / 1000.0), false);
        if (row < intArray2.size())
            cell(row, 1, QString::asprintf("%.3f", intArray2.at(row) / 1000.0), false);
        if (row < intArrayPWM.size())
            cell(row, 2, QString::number(intArrayPWM.at(row)), true);
    }
}
