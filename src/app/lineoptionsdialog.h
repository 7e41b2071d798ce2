#pragma once

#include <QDialog>

class QSpinBox;

// Device > Line options...: the pause between requests (LineOptions), for transmitters that
// need rest after a reply. Opens with the setting in force; OK puts the chosen one in force (the
// window keeps it for the next start).
class LineOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LineOptionsDialog(QWidget *parent = nullptr);

    int exec() override;
    void accept() override;

private:
    QSpinBox *pause = nullptr;
};
