#pragma once

#include "line/connectinfo.h"
#include "line/linefile.h"
#include "line/lineoptions.h"

#include <QWidget>
#include <functional>
#include <optional>

class LineLog;
class LinePollThread;
class LineTap;
class OverviewRows;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

// Device > Line overview: every transmitter of one line, polled in turn on a thread of its own
// (LinePollThread), a row each. Devices come from the Device Scan dialog's Watch all, are added
// by hand, or from a line file, the same file `ruvi-cli log --line` takes. It shares its line
// with the main window through the line's scheduler: while the main window is connected to one
// of its transmitters, the others are polled between the main window's requests, and that one is
// left to the main window.
class LineOverview : public QWidget
{
    Q_OBJECT

public:
    explicit LineOverview(QWidget *parent = nullptr);
    ~LineOverview() override;

    // The port and its transmitters, replacing the list shown; polling starts afresh.
    void watch(const LineFile::Line &line);
    LineFile::Line line() const;
    // The transmitter the main window is connected to, nothing while it is connected to none:
    // the rounds leave it out.
    void setMainDevice(const std::optional<ConnectInfo> &device);
    // Where the rounds and the batches report their exchanges (the window's tap, for the line
    // monitor), from the next start; it must outlive this.
    void setTap(LineTap *tap);
    // The line options its rounds and batches go by (the window's Line options), at once.
    void setLineOptions(const LineOptions &options);
    void start();
    void stop();
    bool isPolling() const;

    void showBeside(const QWidget *beside);
    bool restorePlace(const QByteArray &geometry);
    QByteArray place() const;
    // Which quantity columns show, as the header's menu left them.
    QByteArray columnState() const;
    void restoreColumnState(const QByteArray &state);

    // For the tests and the screenshots: the table and its rows.
    OverviewRows *rows() const { return model; }
    QTableView *table() const { return view; }
    QString statusText() const;

    // Asked for the name of a line file to open or save (the folder's dialogs by default).
    using FileQuery = std::function<QString(QWidget *parent, bool save)>;
    void setFileQuery(FileQuery query) { fileQuery = std::move(query); }
    // Asked for the profile that Apply configuration... gives the selected rows.
    using ProfileQuery = std::function<QString(QWidget *parent)>;
    void setProfileQuery(ProfileQuery query) { profileQuery = std::move(query); }
    // Asked for the folder that Log to folder... writes the record files to.
    using FolderQuery = std::function<QString(QWidget *parent)>;
    void setFolderQuery(FolderQuery query) { folderQuery = std::move(query); }
    // The folder the rows are logged to, empty while they are not.
    QString logFolder() const;

signals:
    // A row was opened (double-click or Open): the main window connects to it.
    void openRequested(const ConnectInfo &device);
    // The list or the port changed, to be remembered.
    void lineChanged(const LineFile::Line &line);

private:
    void addByHand();
    void removeSelected();
    void openFile();
    void saveFile();
    void openSelected();
    // Apply configuration...: a profile for the selected rows (BatchApplyDialog).
    void applyConfiguration();
    // Log to folder... and Stop logging (LineLog).
    void toggleLog();
    void showColumnMenu(const QPoint &at);
    void setStatus(const QString &text);
    void listChanged();
    // What the status line says while polling.
    QString pollingText() const;

    OverviewRows *model;
    LinePollThread *poller;
    QTableView *view;
    QComboBox *portBox;
    QSpinBox *idBox;
    QComboBox *baudBox;
    QComboBox *frameBox;
    QPushButton *startButton;
    QLabel *status;
    std::optional<ConnectInfo> mainDevice;
    FileQuery fileQuery;
    ProfileQuery profileQuery;
    FolderQuery folderQuery;
    LineLog *log = nullptr;
    QPushButton *logButton;
    bool placed = false;
    bool shownThisRun = false;
};
