#pragma once

#include "ui_MainWindow.h"

#include <QList>
#include <QMainWindow>

class About;
class QAction;
class QLabel;

// The main window: owns the form, the connection state and every long-lived object of the run.
// Its operations are split by concern: start-up (mainwindow.cpp), connection and page changes
// (mainconnection.cpp), the record (mainrecord.cpp) and the Apply buttons (mainapply.cpp).
// Every handler that needs a device returns at once while connectFlag is false; nothing is
// disabled for that purpose.
class Main : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *title = "RUVI_3.0.1";

    explicit Main(QWidget *parent = nullptr);

    bool isConnected() const { return connectFlag; }
    // Readings per record row.
    int recordInterval() const { return interval; }

public slots:
    // Stops the polling worker if one runs, then closes the window. Safe to call twice: Exit
    // calls it, and the application's aboutToQuit calls it again.
    void allClose();

private slots:
    // Bound by name when the form is built.
    void on_MenuConnect_triggered();
    void on_MenuDisconnect_triggered();
    void on_MenuAbout_triggered();
    void on_menuSave_record_triggered();
    void on_tabWidget_currentChanged(int page);
    void on_btnDisplayMode_clicked();
    void on_btnUnitSelection_clicked();
    void on_btnTempOffset_clicked();
    void on_btnRelHumOffset_clicked();
    void on_btnMobusConnect_clicked();
    void on_btnAlarm_clicked();
    void on_btnApplyOut1_clicked();
    void on_btnApplyOut2_clicked();
    void on_btnApplyOut3_clicked();
    void on_btnApplyFilter_clicked();
    void on_btnApplyAnalogCalib_clicked();

    // value: the position 0 to 4 of the chosen log-interval action.
    void timeInterval(int value);

private:
    // Back to the not-connected state: the plain title and connectFlag false.
    void leaveConnectedState();

    Ui_Main Window;

    bool connectFlag = false;
    bool modbusFlag = false;
    bool alarmFlag = false;
    bool analogFlag = false;
    // 999: not yet read from a device.
    int prodType = 999;
    int prodMode = 999;
    int relayFunction = 999;
    int eepromExist = 999;
    int dipSwitch = 999;
    int eepromPoint = 999;
    int interval = 1;
    int saveCount = 0;

    // Position i holds label number i + 1.
    QList<QLabel *> labelMeasureTitleArray;
    QList<QLabel *> labelMeasureValueArray;
    QList<QLabel *> labelMeasureUnitArray;
    // Position i is the record interval Constant::logInterval[i].
    QList<QAction *> logIntervalArray;
    // The analog output fields, enabled or disabled together by product.
    QList<QWidget *> displayArray;

    ::About *About = nullptr;
};
