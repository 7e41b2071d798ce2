#pragma once

#include "connectinfo.h"
#include "modbus.h"
#include "productshape.h"
#include "readthread.h"
#include "recordlog.h"
#include "ui_MainWindow.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

class About;
class QSerialPort;
class QThread;
class Search;
class QAction;
class QLabel;
class TimeChart;

// The main window: owns the form, the connection state and every long-lived object of the run.
// Its operations are split by concern: start-up (mainwindow.cpp), connection and page changes
// (mainconnection.cpp), the connection sequence (mainconnect.cpp), the page loaders
// (mainpages.cpp), the polling worker's control (mainworker.cpp), the live readings and the
// record (mainrecord.cpp) and the Apply buttons with their results (mainapply.cpp).
// Every handler that needs a device returns at once while connectFlag is false; nothing is
// disabled for that purpose.
class Main : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *title = "RUVI_3.0.1";

    explicit Main(QWidget *parent = nullptr);
    // Stops the polling worker first: its thread must not outlive the window.
    ~Main() override;

    // The connection slot below hides QObject::connect otherwise.
    using QObject::connect;

    bool isConnected() const { return connectFlag; }
    // Readings per record row.
    int recordInterval() const { return interval; }
    // Rows in the record log.
    int recordSize() const { return saveData.size(); }
    // The chart of OUT1 and OUT2.
    const TimeChart &chart() const { return *plot; }

    // Asks for the record file's name: (parent, caption, directory, filter) to the name, or an
    // empty text when cancelled. The file dialog, unless a test puts its own in place.
    using FileNameQuery = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    void setSaveFileQuery(FileNameQuery query) { saveFileQuery = std::move(query); }
    // Tests shorten the worker's waits; production keeps the worker's own.
    void setWorkerTimings(const ReadThread::Timings &timings);

    // What the last connection sequence gathered for the page loaders, in their layouts.
    struct PageValues
    {
        QList<int> config;            // 6, 9 or 13 integers
        QList<double> alarm{0, 0};    // setpoint, hysteresis
        QList<int> display;           // 6 integers
        QList<double> ch1Scale{0, 0}; // high, low
        QList<double> ch2Scale{0, 0};
        int ch1Phy = 0;
        int ch2Phy = 0;
    };
    const PageValues &connectionValues() const { return pageValues; }
    int productMode() const { return prodMode; }
    // Tests shorten the connection sequence's waits; production keeps Modbus's own.
    void setModbusTimings(const Modbus::Timings &timings) { modbus->setTimings(timings); }

public slots:
    // The connection sequence: opens the line info names, unlocks the device, reads its product
    // and settings, shapes and fills the pages, then hands the line to the polling worker.
    // Blocks the window for its fixed waits; the outcome shows in connectFlag, the title and
    // the status bar.
    void connect(const ConnectInfo &info);

    // The page loaders: they only fill widgets. A list shorter than its layout (from a bad
    // caller) fills what it holds and leaves the rest as it is.
    void setMeasurePhy(int ch1, int ch2);
    // unitType 0: metric, anything else: imperial.
    void setUnit(int unitType);
    void setConfig(const QList<int> &intArray, const QList<double> &floatArray);
    void setDisplay(int ch1, int ch2, const QList<int> &intValue, const QList<double> &ch1Float,
                    const QList<double> &ch2Float);

    // Stops the polling worker if one runs, then closes the window. Safe to call twice: Exit
    // calls it, and the application's aboutToQuit calls it again.
    void allClose();

    // A reading from the polling worker: the measured values in measureName order, then OUT1
    // and OUT2. Shows the values, adds a chart point and, every interval-th reading, a record row.
    void showReading(const QList<double> &reading, const QList<double> &channel);
    // The result of a write command: message is its setting word.
    void showStatus(const QString &message, bool status);
    // The analog check table: output 1 and output 2 values in thousandths, PWM values; 5 each.
    void setAnalog(const QList<int> &intArray1, const QList<int> &intArray2, const QList<int> &intArrayPWM);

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
    // Back to the not-connected state: the plain title, connectFlag false, the worker stopped.
    void leaveConnectedState();
    // An Apply button's write command for the polling worker; nothing while not connected.
    void queueWriteCommand(int command, const QList<double> &dataList);
    // Hands the connection and the product to the polling worker and starts its thread.
    void startPolling(const ConnectInfo &info);
    // Ends the polling run and waits until the thread has finished; returns at once when none runs.
    void threadStop();

    void hideMeasurementLabels();
    // Tooltips on the measurement titles: each quantity's full name and unit.
    void explainQuantities();
    // The legend's texts and tooltips and the chart's axis titles, from channelQuantity and
    // shownUnits.
    void showChannels();
    // Empties the record and the chart, and restarts the record's count.
    void clearRecord();
    // Steps of the connection sequence; each returns false when one of its reads got no usable
    // reply, which ends the sequence.
    bool loadDevice(int id);
    bool readIdentity(int id);
    bool readSensorMemory(int id);
    bool readChannels(int id);
    bool readUnitAndOffsets(int id);
    void shapeQuantities();
    bool readModbusSettings(int id);
    bool readAlarm(int id);
    bool readAnalogOutputs(int id);
    bool readDeviceInfo(int id, int calibDate);
    void failConnection();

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
    RecordLog saveData;
    // The shaping of the connected product; before any connection, that of an unknown type.
    ProductShape product = ProductShape::of(999, 999);
    PageValues pageValues;
    // The measureName entries that OUT1 and OUT2 carry (-1: unknown), and the unit system shown
    // (0: metric), for the legend and the chart.
    QList<int> channelQuantity{-1, -1};
    int shownUnits = 0;

    // Position i holds label number i + 1.
    QList<QLabel *> labelMeasureTitleArray;
    QList<QLabel *> labelMeasureValueArray;
    QList<QLabel *> labelMeasureUnitArray;
    // Position i is the record interval Constant::logInterval[i].
    QList<QAction *> logIntervalArray;
    // The analog output fields, enabled or disabled together by product.
    QList<QWidget *> displayArray;

    // The dialogs and the connection sequence's transactions, children of the window.
    Search *SearchWindow = nullptr;
    ::About *About = nullptr;
    Modbus *modbus = nullptr;
    // The polling worker's port, thread and worker. The worker and the port live in the polling
    // thread; the window only steers the worker.
    std::unique_ptr<QSerialPort> serialConnect;
    std::unique_ptr<QThread> thread;
    std::unique_ptr<ReadThread> readThread;
    // The chart on the form's chart area, with its curves curve1 (OUT1) and curve2 (OUT2).
    TimeChart *plot = nullptr;

    FileNameQuery saveFileQuery;
};
