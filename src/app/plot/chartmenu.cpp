#include "chartmenu.h"

#include "chartreadout.h"
#include "timechart.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <qcustomplot.h>

ChartMenu::ChartMenu(TimeChart *chart) : QObject(chart), chart(chart)
{
    QCustomPlot *plot = chart->widget();
    popup = new QMenu(plot);
    popup->setObjectName("chartMenu");
    saveAction = popup->addAction("&Save image...", this, &ChartMenu::saveAs);
    copyAction = popup->addAction("&Copy image", this, &ChartMenu::copy);
    popup->addSeparator();
    fitAction = popup->addAction("&Fit all", chart, &TimeChart::fitAll);
    followingAction = popup->addAction("F&ollow");
    followingAction->setCheckable(true);
    followingAction->setChecked(chart->isFollowing());
    connect(followingAction, &QAction::triggered, chart, [chart](bool checked) {
        if (checked)
            chart->followNewest();
        else
            chart->stayStill();
    });
    connect(chart, &TimeChart::viewChanged, followingAction,
            [this] { followingAction->setChecked(this->chart->isFollowing()); });

    saveFileQuery = [](QWidget *parent, const QString &caption, const QString &directory, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, directory, filter);
    };

    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this, [this, plot](const QPoint &position) {
        this->chart->readout()->hide();
        popup->popup(plot->mapToGlobal(position));
    });
}

bool ChartMenu::saveImage(QCustomPlot *plot, const QString &path, QString *error)
{
    // The plot's writers only tell that they failed; opening the file first gives the reason.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QString("%1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    const bool written = path.endsWith(".pdf", Qt::CaseInsensitive)
                             ? plot->savePdf(path)
                             : plot->savePng(path, 0, 0, plot->devicePixelRatioF());
    if (!written)
        *error = path + ": the image could not be written";
    return written;
}

void ChartMenu::saveAs()
{
    QCustomPlot *plot = chart->widget();
    QString path = saveFileQuery(plot->window(), "Save chart image", "./", "PNG image (*.png);;PDF document (*.pdf)");
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".png";
    QString error;
    if (!saveImage(plot, path, &error))
        QMessageBox::warning(plot->window(), "Error", "The chart image was not saved to " + error);
}

void ChartMenu::copy()
{
    QCustomPlot *plot = chart->widget();
    QApplication::clipboard()->setPixmap(plot->toPixmap(0, 0, plot->devicePixelRatioF()));
}
