#include "formsnapshot.h"

#include <QComboBox>
#include <QWidget>

namespace {

// In the order they are put back: a combo box's selection after its entries, a spin box's value
// after its special text.
const char *const kept[] = {"enabled",          "toolTip", "styleSheet", "text",
                            "specialValueText", "prefix",  "value",      "currentIndex"};

QStringList itemsOf(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

FormSnapshot::FormSnapshot(const QList<QWidget *> &roots)
{
    for (const QWidget *root : roots) {
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            // The form names its widgets; the unnamed ones and the "qt_" ones are Qt's insides.
            const QString name = widget->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            Entry entry{widget, widget->isHidden(), {}, std::nullopt};
            for (const char *property : kept)
                if (widget->metaObject()->indexOfProperty(property) >= 0)
                    entry.properties.insert(property, widget->property(property));
            if (const auto combo = qobject_cast<QComboBox *>(widget))
                entry.items = itemsOf(combo);
            entries.append(entry);
        }
    }
}

void FormSnapshot::restore() const
{
    for (const Entry &entry : entries) {
        QWidget *widget = entry.widget;
        if (!widget)
            continue;
        const auto combo = qobject_cast<QComboBox *>(widget);
        if (combo && entry.items && itemsOf(combo) != *entry.items) {
            combo->clear();
            combo->addItems(*entry.items);
        }
        for (const char *property : kept)
            if (entry.properties.contains(property))
                widget->setProperty(property, entry.properties.value(property));
        widget->setHidden(entry.hidden);
    }
}
