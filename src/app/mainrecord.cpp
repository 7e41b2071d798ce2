#include "device/livereading.h"
#include "files/valuetext.h"
#include "mainwindow.h"
#include "model/constant.h"
#include "timechart.h"
#include "timefunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

void Main::showReading(const QList<double> &reading, const QList<double> &channel)
{
    if (channel.size() < 2)
        return;

    const QVector<int> quantities = LivePoll::quantities(prodMode);
    for (int j = 0; j < reading.size() && j < quantities.size(); ++j) {
        QLabel *label = labelMeasureValueArray.value(device.product.labelOfMeasureName(quantities.at(j)));
        if (!label)
            continue;
        const double value = reading.at(j);
        label->setText(valueText(value));
        label->setToolTip(std::isfinite(value) ? QString() : tr("The device sent no number (%1)").arg(value));
    }

    // The chart holds each point once and redraws from what it holds; nothing is handed again.
    const double now = nowTimestamp();
    plot->append(now, channel.at(0), channel.at(1));
    records->addReading(std::llround(now * 1000.0), reading, channel.at(0), channel.at(1),
                        LivePoll::columns(device.product, shownUnits, channelCodes[0], channelCodes[1]));
}

void Main::setUpRecord()
{
    records = new RecordKeeper(this);
    connect(records, &RecordKeeper::journalFailed, this, &Main::reportJournalFailure);
    connect(records, &RecordKeeper::told, this, [this](const QString &status) { statusBar()->showMessage(status); });
    RecordKeeper::Asks asks;
    asks.fileName = [this](RecordKeeper::File file, const QString &caption, const QString &proposed) {
        return askFileName(file == RecordKeeper::File::Record ? RememberedSettings::FileDialog::SaveRecord
                                                              : RememberedSettings::FileDialog::ExportFullRecord,
                           caption, proposed);
    };
    asks.unsaved = [this](const QString &question) { return recordQuestion(this, question); };
    asks.recovered = [this](const QString &description) {
        QMessageBox box(QMessageBox::Question, tr("Unsaved record"), description, QMessageBox::NoButton, this);
        QPushButton *save = box.addButton(tr("Save..."), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        QPushButton *later = box.addButton(tr("Decide later"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(later);
        box.exec();
        return box.clickedButton() == save      ? RecordKeeper::Offer::Save
               : box.clickedButton() == discard ? RecordKeeper::Offer::Discard
                                                : RecordKeeper::Offer::Later;
    };
    asks.warn = [this](const QString &message) { QMessageBox::warning(this, tr("Error"), message); };
    records->setAsks(std::move(asks));
}

void Main::startRecord(int id)
{
    channelCodes[0] = device.display.ch1Quantity;
    channelCodes[1] = device.display.ch2Quantity;
    records->start(id, device.info.serialNo);
}

void Main::takeQueuedReadings()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Main::endRecord()
{
    takeQueuedReadings();
    records->end();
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
    records->setInterval(Constant::logInterval.at(value));
    // The actions form no exclusive group: picking the checked one again has just unchecked it.
    for (QAction *action : qAsConst(logIntervalArray))
        action->setChecked(false);
    logIntervalArray.at(value)->setChecked(true);
    remembered.setLogInterval(records->interval());
}

QString Main::withSuffix(const QString &path, const QString &suffix)
{
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + suffix;
}

QString Main::askFileName(RememberedSettings::FileDialog dialog, const QString &caption, const QString &proposedName)
{
    const QString path = withSuffix(saveFileQuery(this, caption, QDir(remembered.folder(dialog)).filePath(proposedName),
                                                  tr("CSV Files (*.csv);;All Files (*)")),
                                    ".csv");
    if (path.isEmpty())
        return path;
    remembered.setFolder(dialog, QFileInfo(path).absolutePath());
    return path;
}

void Main::on_menuSave_record_triggered()
{
    records->saveRecord();
}

void Main::on_menuExport_full_record_triggered()
{
    records->exportFullRecord();
}
