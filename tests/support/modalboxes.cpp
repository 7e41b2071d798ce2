#include "modalboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <utility>

ModalBoxes::ModalBoxes(std::function<void(QWidget *)> act, const QString &press) : act(std::move(act)), press(press)
{
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &ModalBoxes::look);
    poll->start(pollMs);
}

void ModalBoxes::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    // act may spin the event loop itself: the window it has stays its own meanwhile.
    if (!modal || !modal->isVisible() || modal == handled)
        return;
    handled = modal;
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (box) {
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text().remove('&');
        noted << QString("%1: %2 [%3]").arg(box->windowTitle(), box->text(), buttons.join(", "));
    } else {
        noted << modal->windowTitle();
    }
    if (act)
        std::exchange(act, nullptr)(modal);
    if (!handled || !modal->isVisible())
        return;
    if (box && !box->buttons().isEmpty()) {
        QAbstractButton *chosen = box->buttons().first();
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove('&') == press)
                chosen = button;
        chosen->click();
    } else
        modal->close();
}

QStringList ModalBoxes::openedBy(const std::function<void()> &action, const QString &press)
{
    const ModalBoxes boxes({}, press);
    action();
    return boxes.seen();
}
