#include "checkedfile.h"
#include "journal.h"
#include "main.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

void Main::recoverJournals()
{
    for (const QString &path : Journal::listIn(journalFolder)) {
        // Held: the program that writes it still runs.
        const auto lock = Journal::claim(path);
        if (lock)
            recoverJournal(path);
    }
}

void Main::recoverJournal(const QString &path)
{
    QString error;
    const auto contents = Journal::read(path, &error);
    if (!contents) {
        QMessageBox::warning(this, tr("Error"), tr("An unsaved record could not be read: %1").arg(error));
        return;
    }
    // A connection that ended before its first row recorded nothing.
    if (contents->rows == 0) {
        QFile::remove(path);
        return;
    }

    const QString fileName = QFileInfo(path).fileName();
    const auto name = Journal::parseName(fileName);
    const QString device = name ? tr("Device ID %1, serial %2, connected %3")
                                      .arg(name->id)
                                      .arg(name->serial, QLocale::c().toString(name->start, "yyyy-MM-dd HH:mm"))
                                : fileName;
    const QString first = QString::fromLatin1(contents->firstTime);
    const QString last = QString::fromLatin1(contents->lastTime);
    QString text =
        contents->rows == 1
            ? tr("An earlier run ended without saving this record:\n\n%1\n1 row, %2 to %3\n").arg(device, first, last)
            : tr("An earlier run ended without saving this record:\n\n%1\n%2 rows, %3 to %4\n")
                  .arg(device)
                  .arg(contents->rows)
                  .arg(first, last);
    if (contents->leftOut == 1)
        text += tr("(1 line that was not a whole row left out)\n");
    else if (contents->leftOut > 1)
        text += tr("(%1 lines that were not a whole row left out)\n").arg(contents->leftOut);
    text += tr("\nSave it to a file, discard it, or decide at the next start?");

    QMessageBox box(QMessageBox::Question, tr("Unsaved record"), text, QMessageBox::NoButton, this);
    QPushButton *save = box.addButton(tr("Save..."), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton(tr("Decide later"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(later);
    box.exec();

    if (box.clickedButton() == discard) {
        QFile::remove(path);
    } else if (box.clickedButton() == save) {
        const QString proposed = name ? ConnectionRecord::proposedName(name->serial, name->start, false)
                                      : QFileInfo(path).completeBaseName() + ".csv";
        const QString target =
            askFileName(RememberedSettings::FileDialog::SaveRecord, tr("Save record file"), proposed);
        if (target.isEmpty())
            return;
        if (!CheckedFile::writeAll(target, contents->text, &error)) {
            QMessageBox::warning(this, tr("Error"), tr("The record was not saved to %1").arg(error));
            return;
        }
        QFile::remove(path);
    }
}
