#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>

class QWidget;

// What a form's widgets show at one moment, to put them back to it later: the texts of labels,
// the entries and selection of combo boxes, the values, special texts and prefixes of spin boxes, and of
// every widget its tooltip, style sheet, visibility and enabled state. Used for the pages'
// start state, so that no earlier device stays on screen.
class FormSnapshot
{
public:
    // Every widget inside the roots that the form names (not the roots themselves).
    explicit FormSnapshot(const QList<QWidget *> &roots);

    void restore() const;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        bool hidden;
        QVariantMap properties;
        std::optional<QStringList> items; // a combo box's entries
    };
    QVector<Entry> entries;
};
