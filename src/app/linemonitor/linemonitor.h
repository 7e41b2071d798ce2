#pragma once

#include "framerows.h"
#include "line/linetap.h"

#include <QSortFilterProxyModel>
#include <QVector>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// Device > Line monitor: every frame on the line, live, in a window of its own beside the main
// one. It keeps taking frames while it is closed, so that it shows what led up to a problem.
class LineMonitor : public QWidget
{
    Q_OBJECT

public:
    explicit LineMonitor(QWidget *parent = nullptr);
    // QWidget's destructor hides the table, whose scroll bar then signals a monitor that is no
    // longer one: its handlers go first.
    ~LineMonitor() override;

    // Shows the window, the first time to the right of beside unless it has its place already.
    void showBeside(const QWidget *beside);
    // The place the window had at the last start, from saveGeometry(); false, and no place, for
    // data that restoreGeometry() refuses.
    bool restorePlace(const QByteArray &geometry);
    // The place to keep for the next start; empty while the window was not shown in this run.
    QByteArray place() const;

    // Asks for the name of the file to save to, in folder; an empty text cancels. The file
    // dialog, unless a test puts its own in place.
    using FileNameQuery = std::function<QString(QWidget *parent, const QString &folder)>;
    void setSaveFileQuery(FileNameQuery query) { saveFileQuery = std::move(query); }
    // The folder Save... opens in; the folder of each file saved then becomes it.
    void setFolder(const QString &folder) { saveFolder = folder; }

    const FrameRows &frames() const { return rows; }
    // The frames the table shows, through the verdict filter.
    const QAbstractItemModel &shown() const { return filter; }
    bool isPaused() const { return paused; }

public slots:
    // While paused, the frames are held and come in on resume.
    void take(const QVector<LineTap::Exchange> &batch);
    void setPaused(bool pause);
    void clear();
    // Puts the selected rows on the clipboard as text, in the saved file's form.
    void copySelection();
    // Asks for a file and saves the frames the table shows to it.
    void save();

signals:
    void folderChanged(const QString &folder);

private:
    // Shows the rows of one verdict, of every verdict but Valid, or all.
    class VerdictFilter : public QSortFilterProxyModel
    {
    public:
        static constexpr int all = -1;
        static constexpr int notValid = -2;
        void setVerdict(int verdictOrChoice);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

    private:
        int choice = all;
    };

    QList<int> sourceRows(const QModelIndexList &indexes) const;
    void fitColumns();
    void showCount();

    FrameRows rows;
    VerdictFilter filter;
    QTableView *table = nullptr;
    QPushButton *pauseButton = nullptr;
    QComboBox *verdictChoice = nullptr;
    QLabel *countLabel = nullptr;
    QVector<LineTap::Exchange> held;
    bool paused = false;
    bool placed = false;
    bool shownThisRun = false;
    QString saveFolder = QStringLiteral("./");
    bool following = true;
    FileNameQuery saveFileQuery;
};
