#pragma once

#include "connectinfo.h"
#include "searchthread.h"
#include "ui_DeviceSearchDialog.h"

#include <QDialog>
#include <QList>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>
#include <QThread>

// The Device Scan dialog: picks the port, scans it for transmitters, shows what it found and
// hands the chosen line and device ID to whoever listens on serialPortInfoSignal.
class Search : public QDialog
{
    Q_OBJECT

public:
    explicit Search(QWidget *parent = nullptr);
    ~Search() override;

    // Refills the port list from the host's ports and zeroes the progress; call before showing.
    void getPort();
    // Only while idle; production keeps the scan's own waits.
    void setScanTimings(const SearchThread::Timings &timings);

signals:
    void serialPortInfoSignal(const ConnectInfo &info);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape hides the dialog without a close event; it stops a scan all the same.
    void reject() override;

private slots:
    void on_pushButton_search_clicked();
    void on_pushButton_connect_clicked();
    void showProgress(int value);
    void initInterface();
    void showErrorInfo(const QString &reason);
    void showSearchResult(const SearchResult &record);
    void getID();

private:
    void startScan();
    void setLineControlsEnabled(bool enabled);
    QString cellText(int row, int column) const;

    Ui_Search Window;
    int rowCount = 0;
    QList<QSerialPortInfo> portList;
    bool searchSetStop = false;
    QSerialPort serialConnect;
    QThread thread;
    SearchThread searchThread;
    const QStringList baudRate{"9600", "19200", "38400", "57600", "115200"};
    const QStringList dataFrame{"N, 8, 1", "N, 8, 2", "E, 8, 1", "E, 8, 2", "O, 8, 1", "O, 8, 2"};
};
