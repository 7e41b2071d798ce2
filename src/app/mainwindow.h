#pragma once

#include "device/connectionsequence.h"
#include "formsnapshot.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"
#include "readfield.h"
#include "recordkeeper.h"
#include "rememberedsettings.h"
#include "settings/profile.h"
#include "settings/settingsline.h"
#include "ui_MainWindow.h"
#include "windowline.h"
#include "workers/readthread.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class About;
class LineMonitor;
class LineOverview;
class LineOptionsDialog;
class LinkHealth;
class QThread;
class LineFeed;
class Search;
class QAction;
class QLabel;
class QTimer;
class TimeChart;

// The main window: owns the form, the connection state and every long-lived object of the run.
// Its operations are split by concern: start-up (mainwindow.cpp), connection and page changes
// (mainconnection.cpp), the connection sequence (mainconnect.cpp), the page loaders
// (mainpages.cpp), the polling worker's control (mainworker.cpp), the live readings and the
// record's dialogs (mainrecord.cpp; the record itself is the RecordKeeper's), the Apply buttons
// with their results (mainapply.cpp), the line's monitor, health and options (mainlink.cpp),
// the configuration profiles (mainprofile.cpp) and following the device to new line settings
// (mainfollow.cpp).
// Every handler that needs a device returns at once while connectFlag is false; nothing is
// disabled for that purpose.
class Main : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *title = "RUVI_3.0.1";
    // How long the device has to answer at its new settings after a "Modbus connect" Apply.
    static constexpr int followAnswerMs = 3000;

    explicit Main(QWidget *parent = nullptr);
    // Stops the polling worker first: its thread must not outlive the window.
    ~Main() override;

    // The connection slot below hides QObject::connect otherwise.
    using QObject::connect;

    bool isConnected() const { return connectFlag; }
    // Readings per record row.
    int recordInterval() const { return records->interval(); }
    // Rows in the record log.
    int recordSize() const { return records->record().rowCount(); }
    // The record of the last connection: its rows, every reading and its journal.
    const ConnectionRecord &connectionRecord() const { return records->record(); }
    // Where the journals live: GenericDataLocation/ruvi/journal (~/.local/share/ruvi/journal),
    // unless a test puts its own.
    void setJournalFolder(const QString &folder) { records->setJournalFolder(folder); }
    QString journalFolderPath() const { return records->journalFolderPath(); }
    // Offers, one box each, every journal that an earlier run left unfinished. Run at start.
    void recoverJournals() { records->recoverJournals(); }
    // The chart of OUT1 and OUT2.
    const TimeChart &chart() const { return *plot; }

    // Asks for a record or export file's name: (parent, caption, proposed path, filter) to the
    // name, or an empty text when cancelled. The file dialog, unless a test puts its own in place.
    using FileNameQuery = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    void setSaveFileQuery(FileNameQuery query) { saveFileQuery = std::move(query); }
    // How the user answers the question about rows not yet saved, put before a reconnect or an
    // exit: a box with Save, Discard and Cancel, unless a test or a benchmark puts its own.
    using RecordAnswer = RecordKeeper::Answer;
    using RecordQuestion = std::function<RecordAnswer(QWidget *parent, const QString &question)>;
    void setRecordQuestion(RecordQuestion question) { recordQuestion = std::move(question); }
    // The same for the file a configuration profile is read from; the file dialog by default.
    void setOpenFileQuery(FileNameQuery query) { openFileQuery = std::move(query); }
    // Tests shorten the worker's waits; production keeps the worker's own.
    void setWorkerTimings(const ReadThread::Timings &timings);

    // The connected device as the last connection sequence read it, with the settings pages
    // as last loaded.
    const DeviceModel &deviceModel() const { return device; }
    // Tests shorten the connection sequence's waits; production keeps the sequence's own.
    void setConnectionTimings(const RequestTimings &timings)
    {
        sequence->setTimings(timings);
        connectionTimings = timings;
    }

public slots:
    // The connection sequence: opens the line info names, unlocks the device, reads its product
    // and settings, shapes and fills the pages, then hands the line to the polling worker.
    // Blocks the window for its fixed waits; the outcome shows in connectFlag, the title and
    // the status bar.
    void connect(const ConnectInfo &info);

    // The page loaders: they only fill widgets, and keep the page's values in the device model.
    // A group the product lacks keeps its widgets as they are.
    void setMeasurePhy(int ch1, int ch2);
    // unitType 0: metric, anything else: imperial.
    void setUnit(int unitType);
    void setConfig(const ConfigurationValues &values);
    void setDisplay(const DisplayValues &values);

    // Closes the window, which first settles an unsaved record with the user and stops the
    // polling worker if one runs. Safe to call twice: Exit calls it, and the application's
    // aboutToQuit calls it again.
    void allClose();

    // A reading from the polling worker: the measured values in measureName order, then OUT1
    // and OUT2. Shows the values, adds a chart point and, every interval-th reading, a record row.
    void showReading(const QList<double> &reading, const QList<double> &channel);
    // The result of write command number command; why it failed, when it did.
    void showStatus(int command, bool ok, const QString &why);
    // The analog check table: output 1 and output 2 values in thousandths, PWM values; 5 each.
    void setAnalog(const QList<int> &intArray1, const QList<int> &intArray2, const QList<int> &intArrayPWM);

protected:
    // Exit and the title bar's close button: with rows not yet saved, asks Save, Discard or
    // Cancel first (polling paused while it asks); Cancel keeps the window and the connection.
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Bound by name when the form is built.
    void on_MenuConnect_triggered();
    void on_MenuDisconnect_triggered();
    void on_MenuAbout_triggered();
    void on_menuSave_record_triggered();
    void on_menuExport_full_record_triggered();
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
    void on_MenuLineMonitor_triggered();
    void on_MenuLineOverview_triggered();
    void on_MenuLineOptions_triggered();
    void on_MenuSaveConfiguration_triggered();
    void on_MenuApplyConfiguration_triggered();

    // value: the position 0 to 4 of the chosen log-interval action.
    void timeInterval(int value);

private:
    // Back to the not-connected state: the plain title, connectFlag false, the worker stopped.
    void leaveConnectedState();
    // An Apply button's write command for the polling worker; nothing while not connected, and
    // nothing but a box that says why when one of the group's read fields must not be written.
    // True when queued.
    bool queueWriteCommand(int command, const QList<double> &dataList,
                           std::initializer_list<const ReadField *> fields = {});
    // Hands the connection and the product to the polling worker and starts its thread.
    void startPolling(const ConnectInfo &info);
    // Ends the polling run and waits until the thread has finished; returns at once when none runs.
    void threadStop();
    // Another transmitter answers at the connection's ID once the device was lost: it gets a
    // connection sequence of its own, and the record of the one before is settled first.
    void connectToOther();
    // The line monitor, the link health in the status bar and the line options (mainlink.cpp).
    void setUpLine();
    // Puts line options on the window's lines and shows them in the Device Scan dialog; use also
    // keeps them for the next start.
    void putLineOptions(const LineOptions &options);
    void useLineOptions(const LineOptions &options);
    void setUpOverview();
    // Configuration profiles (mainprofile.cpp): the settings pages read again on this thread,
    // with the polling worker stopped; shown on the pages when they came.
    std::optional<DeviceModel> readSettingsNow(SettingsLine &line, QString *error);
    void showSettings(const DeviceModel &model);
    // The profile's differences shown in a box; on Apply, written and read back.
    void applyProfile(SettingsLine &line, const Profile::Contents &profile, const QString &path);
    // Following the device to the settings of a "Modbus connect" Apply (mainfollow.cpp): the
    // settings queued, the move once the device took them, and its end on leaving the connection.
    void setUpFollow();
    void noteModbusChange(const ConnectInfo &to);
    void followDevice();
    void stopFollowing();

    void hideMeasurementLabels();
    // Once the form is built: binds the read fields to their spin boxes and keeps the pages'
    // start state.
    void prepareDevicePages();
    // The pages, the chart legend and the title as before any connection, the device model
    // with them; the record and the chart's points are left as they are.
    void showStartState();
    // The record keeper's dialogs and boxes (mainrecord.cpp).
    void setUpRecord();
    // The record: started once a connection is made (the previous record is then cleared),
    // ended when it ends. The readings the worker sent before it stopped are taken in first.
    void startRecord(int id);
    void endRecord();
    void takeQueuedReadings();
    // The file name the user confirms in dialog, proposed in the folder it used last, with
    // ".csv" added when no suffix was typed; empty when cancelled.
    QString askFileName(RememberedSettings::FileDialog dialog, const QString &caption, const QString &proposedName);
    // A name typed without a suffix gets the dialog's own (".csv"), so that its filter lists it.
    static QString withSuffix(const QString &path, const QString &suffix);
    void reportJournalFailure(const QString &error);
    // What a connection sequence read, onto the pages: the product's shape first, then the
    // values.
    void showDevice(const DeviceModel &model);
    void shapePages();
    void showSensorMemory();
    void showDeviceInfo();
    void failConnection(const ConnectInfo &info, const ConnectionSequence::Outcome &outcome);
    // Tooltips on the measurement titles: each quantity's full name and unit.
    void explainQuantities();
    // The legend's texts and tooltips and the chart's axis titles, from channelQuantity and
    // shownUnits.
    void showChannels();

    Ui_Main Window;

    bool connectFlag = false;
    // The line and device polled now.
    ConnectInfo connection;
    // A "Modbus connect" Apply queued or carried out, and the check that the device answers at
    // its new settings: the timer runs from the start of the polling run there until a reading.
    std::optional<ConnectInfo> followTo;
    ConnectInfo followedFrom;
    bool followArming = false;
    QTimer *followTimer = nullptr;
    // The record of the connections, a child of the window.
    RecordKeeper *records = nullptr;
    // What the last start left: read once the window is built (mainsettings.cpp), kept as it
    // changes, and the windows' places when the window closes.
    void restoreSettings();
    void keepWindowPlaces();
    RememberedSettings remembered;
    // The device's quantity codes on OUT1 and OUT2, as the legend names them.
    int channelCodes[2] = {999, 999};
    // The connected device; before any connection, one of an unknown type.
    DeviceModel device;
    // The waits of the connection's requests.
    RequestTimings connectionTimings = ConnectionSequence::defaultTimings();
    // The product mode in use, by the name the live view reads it under.
    const int &prodMode = device.product.prodMode;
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
    // The spin boxes that show values read from the device.
    struct ReadFields
    {
        explicit ReadFields(Ui_Main &form);

        ReadField tempOffset;
        ReadField relHumOffset;
        ReadField deviceId;
        ReadField setpoint;
        ReadField hysteresis;
        ReadField delay;
        ReadField highScale1;
        ReadField lowScale1;
        ReadField highScale2;
        ReadField lowScale2;

        QList<ReadField *> all()
        {
            return {&tempOffset, &relHumOffset, &deviceId,  &setpoint,   &hysteresis,
                    &delay,      &highScale1,   &lowScale1, &highScale2, &lowScale2};
        }
    };
    std::unique_ptr<ReadFields> readFields;
    std::unique_ptr<FormSnapshot> startState;

    // The options and tap of every line the window opens; outlives them all.
    WindowLine windowLine;
    // The dialogs, children of the window, and the connection sequence.
    Search *SearchWindow = nullptr;
    ::About *About = nullptr;
    std::unique_ptr<ConnectionSequence> sequence;
    // The polling worker's thread and worker. The worker lives in the polling thread, its line
    // on the line's own (LineScheduler); the window only steers the worker.
    std::unique_ptr<QThread> thread;
    std::unique_ptr<ReadThread> readThread;
    // The chart on the form's chart area, with its curves curve1 (OUT1) and curve2 (OUT2).
    TimeChart *plot = nullptr;
    // The tap's exchanges for the monitor and the link health, children of the window.
    LineFeed *lineFeed = nullptr;
    LineMonitor *lineMonitor = nullptr;
    LineOverview *lineOverview = nullptr;
    LinkHealth *linkHealth = nullptr;
    LineOptionsDialog *lineOptions = nullptr;

    FileNameQuery saveFileQuery;
    RecordQuestion recordQuestion;
    FileNameQuery openFileQuery;
};
