#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

// Notes and closes each modal window that opens while it lives, from the event loop that shows
// it, so that a test cannot hang on one: a message box as "title: text [its buttons]", closed by
// its button named press, else by its first button; any other window by its title. With act, the first window goes to
// act (a dialog to fill in) and is closed after it unless act closed it; later ones only as above.
class ModalBoxes : public QObject
{
public:
    static constexpr int pollMs = 10;

    explicit ModalBoxes(std::function<void(QWidget *)> act = {}, const QString &press = QString());

    const QStringList &seen() const { return noted; }

    // Runs action while one lives; what it saw.
    static QStringList openedBy(const std::function<void()> &action, const QString &press = QString());

private:
    void look();

    std::function<void(QWidget *)> act; // emptied once it has had its window
    QString press;
    QStringList noted;
    QPointer<QWidget> handled; // while act runs or the window closes
};
