#include "lineoptionsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

LineOptionsDialog::LineOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Line options"));
    pause = new QSpinBox;
    pause->setObjectName("spinBoxPause");
    pause->setRange(0, LineOptions::maxPauseMs);
    pause->setSingleStep(5);
    pause->setSuffix(" ms");
    // 0 stands for the silence the Modbus standard asks, which depends on the baud rate.
    pause->setSpecialValueText(tr("Modbus silence (3.5 characters)"));

    auto *note = new QLabel(tr("For transmitters that need rest after a reply: the program waits this long after "
                               "each reply before its next request, on every port. Kept for the next start too."));
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("Pause between requests:"), pause);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &LineOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LineOptionsDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

std::optional<LineOptions> LineOptionsDialog::ask(const LineOptions &inForce)
{
    pause->setValue(inForce.pauseMs);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    LineOptions options = inForce;
    options.pauseMs = pause->value();
    return options;
}
