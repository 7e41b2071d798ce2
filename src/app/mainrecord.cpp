#include "constant.h"
#include "main.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <cmath>

void Main::showReading(const QList<double> &reading, const QList<double> &channel)
{
    if (channel.size() < 2)
        return;
    ++saveCount;

    // Every mode lists its values for consecutive labels: humidity only (mode 5) starts at
    // label 2, every other mode at label 1.
    const int firstLabel = prodMode == 5 ? 1 : 0;
    for (int j = 0; j < reading.size() && firstLabel + j < labelMeasureValueArray.size(); ++j)
        labelMeasureValueArray.at(firstLabel + j)->setText(QString::asprintf("%.2f", reading.at(j)));

    // The chart holds each point once and redraws from what it holds; nothing is handed again.
    const double now = nowTimestamp();
    plot->append(now, channel.at(0), channel.at(1));
    if (saveCount % interval == 0) {
        saveData.append(std::llround(now * 1000.0), channel.at(0), channel.at(1));
        saveCount = 0;
    }
}

void Main::clearRecord()
{
    plot->clear();
    saveData.clear();
    saveCount = 0;
}

void Main::timeInterval(int value)
{
    interval = Constant::logInterval.at(value);
    saveCount = 0;
    // The actions form no exclusive group: picking the checked one again has just unchecked it.
    for (QAction *action : qAsConst(logIntervalArray))
        action->setChecked(false);
    logIntervalArray.at(value)->setChecked(true);
}

void Main::on_menuSave_record_triggered()
{
    if (!connectFlag)
        return;
    threadStop();
    const QString path = saveFileQuery(this, "Save record file", "./", "CSV Files (*.csv);;All Files (*)");
    QString error;
    const bool failed = !path.isEmpty() && !saveData.save(path, &error);
    // The readings go on whatever became of the file; the record stays in memory.
    thread->start();
    if (failed)
        QMessageBox::warning(this, "Error", "The record was not saved to " + error);
}
