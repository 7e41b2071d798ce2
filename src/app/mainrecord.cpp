#include "main.h"
#include "model/constant.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

namespace {

// "%.2f" while that fits a value label as the usual readings do; beyond, a compact exponent
// form, so that a huge value does not widen the window. Not a number: no value.
QString valueText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("--");
    return QString::asprintf(std::fabs(value) < 1e6 ? "%.2f" : "%.2e", value);
}

} // namespace

void Main::showReading(const QList<double> &reading, const QList<double> &channel)
{
    if (channel.size() < 2)
        return;
    ++saveCount;

    // Every mode lists its values for consecutive labels: humidity only (mode 5) starts at
    // label 2, every other mode at label 1.
    const int firstLabel = prodMode == 5 ? 1 : 0;
    for (int j = 0; j < reading.size() && firstLabel + j < labelMeasureValueArray.size(); ++j) {
        QLabel *label = labelMeasureValueArray.at(firstLabel + j);
        const double value = reading.at(j);
        label->setText(valueText(value));
        label->setToolTip(std::isfinite(value) ? QString() : tr("The device sent no number (%1)").arg(value));
    }

    // The chart holds each point once and redraws from what it holds; nothing is handed again.
    const double now = nowTimestamp();
    const qint64 msecs = std::llround(now * 1000.0);
    plot->append(now, channel.at(0), channel.at(1));
    record.addReading(msecs, reading + channel.mid(0, 2), readingColumns(reading.size()));
    if (saveCount % interval == 0) {
        QString error;
        if (!record.addRow(msecs, channel.at(0), channel.at(1), &error))
            reportJournalFailure(error);
        saveCount = 0;
    }
}

QStringList Main::readingColumns(int count) const
{
    QStringList columns;
    const int firstLabel = prodMode == 5 ? 1 : 0;
    for (int j = 0; j < count; ++j) {
        const int label = firstLabel + j;
        columns << (label < labelMeasureTitleArray.size() ? labelMeasureTitleArray.at(label)->text() + " [" +
                                                                labelMeasureUnitArray.at(label)->text() + "]"
                                                          : QString("Value %1").arg(j + 1));
    }
    const QLabel *const legends[] = {Window.labelChannel1, Window.labelChannel2};
    for (int ch = 0; ch < 2; ++ch) {
        // Labels 1 to 9 show the measureName entries 0 to 8; a dew-point product shows PPMv and
        // PPMw (entries 9 and 10) on labels 5 and 6.
        const int name = device.product.measureNameOfCode(channelCodes[ch]);
        const int label = name < 9 ? name : name - 5;
        columns << (name < 0 ? legends[ch]->text()
                             : legends[ch]->text() + " [" + labelMeasureUnitArray.at(label)->text() + "]");
    }
    return columns;
}

void Main::startRecord(int id)
{
    saveCount = 0;
    channelCodes[0] = device.display.ch1Quantity;
    channelCodes[1] = device.display.ch2Quantity;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QString error;
    if (!record.start({id, device.info.serialNo, start}, journalFolder, &error))
        reportJournalFailure(error);
    journalSync->start();
}

void Main::takeQueuedReadings()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Main::endRecord()
{
    takeQueuedReadings();
    journalSync->stop();
    QString error;
    if (!record.end(&error))
        reportJournalFailure(error);
}

void Main::syncJournal()
{
    QString error;
    if (!record.syncJournal(&error))
        reportJournalFailure(error);
}

// Not modal: the readings go on, and the box waits for the user without holding anything up.
void Main::reportJournalFailure(const QString &error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Error"),
                                tr("The record's journal could not be written (%1). The record is kept in "
                                   "memory only: save it before you exit.")
                                    .arg(error),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Main::timeInterval(int value)
{
    interval = Constant::logInterval.at(value);
    saveCount = 0;
    // The actions form no exclusive group: picking the checked one again has just unchecked it.
    for (QAction *action : qAsConst(logIntervalArray))
        action->setChecked(false);
    logIntervalArray.at(value)->setChecked(true);
    remembered.setLogInterval(interval);
}

QString Main::askFileName(RememberedSettings::FileDialog dialog, const QString &caption, const QString &proposedName)
{
    QString path = saveFileQuery(this, caption, QDir(remembered.folder(dialog)).filePath(proposedName),
                                 tr("CSV Files (*.csv);;All Files (*)"));
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".csv";
    remembered.setFolder(dialog, QFileInfo(path).absolutePath());
    return path;
}

// Polling goes on while the dialog is open: the file holds the rows up to the moment the user
// confirmed.
bool Main::saveRecordAs()
{
    const QString path =
        askFileName(RememberedSettings::FileDialog::SaveRecord, tr("Save record file"), record.proposedName(false));
    if (path.isEmpty())
        return false;
    QString error;
    if (record.save(path, &error))
        return true;
    QMessageBox::warning(this, tr("Error"), tr("The record was not saved to %1").arg(error));
    return false;
}

void Main::on_menuSave_record_triggered()
{
    if (record.isHeld())
        saveRecordAs();
}

void Main::on_menuExport_full_record_triggered()
{
    if (!record.isHeld())
        return;
    const QString path = askFileName(RememberedSettings::FileDialog::ExportFullRecord, tr("Export full record"),
                                     record.proposedName(true));
    QString error;
    if (!path.isEmpty() && !record.exportReadings(path, &error))
        QMessageBox::warning(this, tr("Error"), tr("The full record was not exported to %1").arg(error));
}

bool Main::settleRecord(const QString &action)
{
    const int unsaved = record.unsavedRows();
    if (unsaved == 0)
        return true;
    const QString question =
        unsaved == 1 ? tr("The record holds 1 row not yet saved. Save it before %1?").arg(action)
                     : tr("The record holds %1 rows not yet saved. Save them before %2?").arg(unsaved).arg(action);
    switch (recordQuestion(this, question)) {
    case RecordAnswer::Save:
        return saveRecordAs();
    case RecordAnswer::Discard:
        record.discard();
        return true;
    case RecordAnswer::Cancel:
        break;
    }
    return false;
}
