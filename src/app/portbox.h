#pragma once

#include <QObject>
#include <QStandardItemModel>

class QComboBox;

// Makes an editable combo box a port chooser: its list shows each of the host's ports with its
// description, manufacturer and stable /dev/serial/by-id name; the box shows, and the program
// opens, the port's name. A child of the box.
class PortBox : public QObject
{
    Q_OBJECT

public:
    explicit PortBox(QComboBox *box);

    // Reads the host's ports again. A typed name (a pseudo-terminal, a by-id link) is not in the
    // list and is kept, as is the port chosen from the list.
    void refresh();

private:
    QComboBox *box;
    QStandardItemModel model;
};
