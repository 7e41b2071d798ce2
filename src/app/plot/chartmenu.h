#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QCustomPlot;
class QMenu;
class TimeChart;

// The chart's context menu: Save image (PNG or PDF), Copy image, Fit all, and Follow, which is
// checked while the axes move with the readings.
class ChartMenu : public QObject
{
    Q_OBJECT

public:
    // Asks for the image file's name: (parent, caption, directory, filter) to the name, or an
    // empty text when cancelled. The file dialog, unless a test puts its own in place.
    using FileNameQuery = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;

    explicit ChartMenu(TimeChart *chart);

    void setSaveFileQuery(FileNameQuery query) { saveFileQuery = std::move(query); }
    // The menu, shown at the pointer on a right-click.
    QMenu *menu() const { return popup; }
    QAction *saveImageAction() const { return saveAction; }
    QAction *copyImageAction() const { return copyAction; }
    QAction *fitAllAction() const { return fitAction; }
    QAction *followAction() const { return followingAction; }

    // Writes the chart as it shows now, at its size on the screen: a PDF when path ends in
    // ".pdf", else a PNG. false, with the file and the reason in error, when it cannot.
    static bool saveImage(QCustomPlot *plot, const QString &path, QString *error);

private:
    void saveAs();
    void copy();

    TimeChart *chart;
    QMenu *popup;
    QAction *saveAction;
    QAction *copyAction;
    QAction *fitAction;
    QAction *followingAction;
    FileNameQuery saveFileQuery;
};
