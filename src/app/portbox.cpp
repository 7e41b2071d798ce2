#include "portbox.h"

#include "line/portlist.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace {

enum Column { nameColumn, descriptionColumn, manufacturerColumn, stableNameColumn, columns };

} // namespace

PortBox::PortBox(QComboBox *box) : QObject(box), box(box)
{
    model.setColumnCount(columns);
    model.setHorizontalHeaderLabels({tr("Port"), tr("Description"), tr("Manufacturer"), tr("Stable name")});
    auto *view = new QTreeView(box);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    box->setModel(&model);
    box->setView(view);
    box->setModelColumn(nameColumn);
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int row) { this->box->setToolTip(row < 0 ? QString() : model.item(row)->toolTip()); });
}

void PortBox::refresh()
{
    const QString chosen = box->currentText();
    model.removeRows(0, model.rowCount());
    for (const PortEntry &port : PortList::available()) {
        QList<QStandardItem *> row;
        for (const QString &text : {port.name, port.description, port.manufacturer, port.stableName})
            row.append(new QStandardItem(text));
        QStringList details{port.description, port.manufacturer, port.stableName};
        details.removeAll(QString());
        row.at(nameColumn)->setToolTip(details.join('\n'));
        model.appendRow(row);
    }
    // The list is as wide as its columns, not as the box.
    auto *view = static_cast<QTreeView *>(box->view());
    int width = 2 * view->frameWidth();
    for (int column = 0; column < columns; ++column)
        width += std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column),
                          view->header()->sectionSizeHint(column));
    view->setMinimumWidth(width);

    const int listed = box->findText(chosen);
    if (listed >= 0)
        box->setCurrentIndex(listed);
    else if (!chosen.isEmpty())
        box->setEditText(chosen);
}
