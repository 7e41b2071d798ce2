#pragma once

#include "line/linefile.h"

#include "line/connectinfo.h"
#include "line/lineoptions.h"
#include "ui_DeviceSearchDialog.h"
#include "workers/scanplan.h"
#include "workers/searchthread.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <optional>

class PortBox;
class QCheckBox;

// The Device Scan dialog: picks the port, scans it for transmitters (quickly with the chosen
// options, or the full fixed sweep), shows what it found and hands the chosen line and device ID
// to whoever listens on serialPortInfoSignal.
class Search : public QDialog
{
    Q_OBJECT

public:
    explicit Search(QWidget *parent = nullptr);
    // The line the scan runs on, for its options and tap.
    LineClient &scanLine() { return searchThread.line(); }
    ~Search() override;

    // Refills the port list from the host's ports and zeroes the progress; call before showing.
    void getPort();
    // The full scan's waits; only while idle. Production keeps the scan's own.
    void setScanTimings(const ScanTimings &timings);
    // The connection the quick scan tries right after the dialog's own setting: the last one
    // this dialog handed over, unless set otherwise.
    void setLastConnection(const std::optional<ConnectInfo> &info) { lastConnectInfo = info; }
    std::optional<ConnectInfo> lastConnection() const { return lastConnectInfo; }
    // The quick scan options chosen, with the allowance of the line options shown.
    QuickScanOptions quickScanOptions() const;
    // Shows the options chosen but the allowance, which follows the line options.
    void setQuickScanOptions(const QuickScanOptions &options);
    // The line options in force, whose reply timeout the dialog shows and its scans follow.
    void showLineOptions(const LineOptions &options);
    // Shows a connection's port, baud rate, data frame and ID, as the dialog starts with the last
    // one; the ID shown so is not chosen, so Enter alone does not connect with it.
    void showConnection(const ConnectInfo &info);

signals:
    void serialPortInfoSignal(const ConnectInfo &info);
    // Watch all: the port and the transmitters found (the selected ones, when any is).
    void watchRequested(const LineFile::Line &line);
    // The line's reply timeout (LineOptions::replyTimeoutMs) set in the dialog.
    void replyTimeoutChosen(int ms);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape hides the dialog without a close event; it stops a scan all the same.
    void reject() override;
    // Enter connects with the chosen ID or row, and never starts a scan.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButton_search_clicked();
    void on_pushButton_fullScan_clicked();
    void on_pushButton_connect_clicked();
    void on_pushButton_watchAll_clicked();
    void on_pushButton_refresh_clicked();
    void showProgress(int value);
    void showStatus(const ScanStatus &status);
    void initInterface();
    void showErrorInfo(const QString &reason);
    void showSearchResult(const SearchResult &record);
    void getID();

private:
    void startScan(const ScanPlan &plan);
    // The line the port box names, in its written form; nothing, with the reason shown, when it
    // names none.
    std::optional<QString> chosenLine();
    // The port box names a line whose settings are its server's (tcp://): a scan tries only IDs.
    bool serverSetsLine() const;
    // Connects now, or once a running scan has stopped.
    void connectChosen();
    bool isChosen() const;
    void setScanControlsEnabled(bool enabled);
    QString cellText(int row, int column) const;
    QString foundText() const;
    QList<QCheckBox *> baudBoxes() const;
    QList<QCheckBox *> parityBoxes() const;

    Ui_Search Window;
    int rowCount = 0;
    // The devices in the table, by stored address and serial number.
    QSet<QPair<int, QString>> listed;
    PortBox *portBox = nullptr;
    bool searchSetStop = false;
    bool connectAfterScan = false;
    bool watchAfterScan = false;
    bool idsOnly = false; // the scan in progress, or the last, tried only IDs
    // The ID spin box was set by hand or from a row.
    bool idChosen = false;
    bool portChosen = false;
    int idShown = 0;
    std::optional<ConnectInfo> lastConnectInfo;
    LineOptions lineInForce;
    ScanTimings fullScanTimings;
    QElapsedTimer scanClock;
    QThread thread;
    SearchThread searchThread;
    const QStringList baudRate{"9600", "19200", "38400", "57600", "115200"};
    const QStringList dataFrame{"N, 8, 1", "N, 8, 2", "E, 8, 1", "E, 8, 2", "O, 8, 1", "O, 8, 2"};
};
