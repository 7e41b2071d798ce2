#pragma once

#include "line/connectinfo.h"
#include "workers/scanplan.h"

#include "line/linefile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

// What the program remembers from one start to the next, in QSettings under the names main()
// gives the program (on Linux ~/.config/Quillmarsh/ruvi.conf). Every value is checked as it is
// read: one that is missing, of another type or out of range gives the default. A program that
// was never named (a test) keeps them for this object's life only, as QSettings would keep them
// under "Unknown Organization".
class RememberedSettings
{
public:
    RememberedSettings();
    ~RememberedSettings();

    // The port, baud rate, data frame and ID of the last connection asked for; none at first.
    std::optional<ConnectInfo> lastConnection() const;
    void setLastConnection(const ConnectInfo &info);
    // Readings per record row: one of Constant::logInterval, 1 at first.
    int logInterval() const;
    void setLogInterval(int readings);
    // saveGeometry() of the windows; restoreGeometry() checks them. Empty at first.
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray &geometry);
    QByteArray lineMonitorGeometry() const;
    void setLineMonitorGeometry(const QByteArray &geometry);
    QByteArray lineOverviewGeometry() const;
    void setLineOverviewGeometry(const QByteArray &geometry);
    QByteArray lineOverviewColumns() const;
    void setLineOverviewColumns(const QByteArray &state);
    // The line overview's port and transmitters, as a line file's text; nothing when that is
    // not set or cannot be read.
    std::optional<LineFile::Line> overviewLine() const;
    void setOverviewLine(const LineFile::Line &line);

    enum class FileDialog { SaveRecord, ExportFullRecord, LineMonitorSave, ChartImage, Configuration };
    // The folder a file dialog opens in: that of its last file while it exists, else Documents
    // while that exists, else the home folder.
    QString folder(FileDialog dialog) const;
    void setFolder(FileDialog dialog, const QString &folder);

    // The Device Scan dialog's quick scan options but the allowance, which is the line's reply
    // timeout; each one the default while it is unusable.
    QuickScanOptions quickScanOptions() const;
    void setQuickScanOptions(const QuickScanOptions &options);
    // LineOptions::pauseMs: 0 to LineOptions::maxPauseMs; none at first, leaving the one in force.
    std::optional<int> linePauseMs() const;
    void setLinePauseMs(int ms);
    // LineOptions::retries and replyTimeoutMs (0: each request's own), each within its bounds;
    // none at first, leaving the one in force.
    std::optional<int> lineRetries() const;
    void setLineRetries(int retries);
    std::optional<int> lineReplyTimeoutMs() const;
    void setLineReplyTimeoutMs(int ms);

private:
    // A scan allowance the user chose before it became the line's reply timeout becomes that,
    // unless one is set; its old key goes.
    void takeOverScanAllowance();
    QVariant stored(const QString &key) const;
    void store(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> settings;
    QHash<QString, QVariant> unnamed;
};
