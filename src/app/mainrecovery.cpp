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
        QMessageBox::warning(this, "Error", "An unsaved record could not be read: " + error);
        return;
    }
    // A connection that ended before its first row recorded nothing.
    if (contents->rows == 0) {
        QFile::remove(path);
        return;
    }

    const QString fileName = QFileInfo(path).fileName();
    const auto name = Journal::parseName(fileName);
    const QString device = name ? QString("Device ID %1, serial %2, connected %3")
                                      .arg(name->id)
                                      .arg(name->serial, QLocale::c().toString(name->start, "yyyy-MM-dd HH:mm"))
                                : fileName;
    QString text = QString("An earlier run ended without saving this record:\n\n%1\n%2 %3, %4 to %5\n")
                       .arg(device)
                       .arg(contents->rows)
                       .arg(contents->rows == 1 ? "row" : "rows", QString::fromLatin1(contents->firstTime),
                            QString::fromLatin1(contents->lastTime));
    if (contents->leftOut > 0)
        text += QString("(%1 %2 that %3 not a whole row left out)\n")
                    .arg(contents->leftOut)
                    .arg(contents->leftOut == 1 ? "line" : "lines", contents->leftOut == 1 ? "was" : "were");
    text += "\nSave it to a file, discard it, or decide at the next start?";

    QMessageBox box(QMessageBox::Question, "Unsaved record", text, QMessageBox::NoButton, this);
    QPushButton *save = box.addButton("Save...", QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton("Discard", QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton("Decide later", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(later);
    box.exec();

    if (box.clickedButton() == discard) {
        QFile::remove(path);
    } else if (box.clickedButton() == save) {
        const QString proposed = name ? ConnectionRecord::proposedName(name->serial, name->start, false)
                                      : QFileInfo(path).completeBaseName() + ".csv";
        const QString target = askFileName("Save record file", proposed);
        if (target.isEmpty())
            return;
        if (!CheckedFile::writeAll(target, contents->text, &error)) {
            QMessageBox::warning(this, "Error", "The record was not saved to " + error);
            return;
        }
        QFile::remove(path);
    }
}
