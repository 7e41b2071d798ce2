#include "lineoptionsdialog.h"

#include "replytimeoutbox.h"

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

    retries = new QSpinBox;
    retries->setObjectName("spinBoxRetries");
    retries->setRange(0, LineOptions::maxRetries);
    retries->setSpecialValueText(tr("None"));
    replyTimeout = new QSpinBox;
    replyTimeout->setObjectName("spinBoxReplyTimeout");
    ReplyTimeoutBox::setUp(replyTimeout, tr("Standard (65 ms, 100 ms for floats)"));

    auto *note = new QLabel(tr("For transmitters that need rest after a reply: the program waits the pause after "
                               "each reply before its next request. On a noisy line a request without a valid "
                               "reply goes out again as often as the retries say. For transmitters or adapters "
                               "that answer late: the reply timeout after a request has left, which the Device "
                               "Scan's probes are given too (20 ms at the standard). On every port, kept for "
                               "the next start too."));
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("Pause between requests:"), pause);
    form->addRow(tr("Retries:"), retries);
    form->addRow(tr("Reply timeout:"), replyTimeout);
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
    retries->setValue(inForce.retries);
    ReplyTimeoutBox::show(replyTimeout, inForce.replyTimeoutMs);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    LineOptions options = inForce;
    options.pauseMs = pause->value();
    options.retries = retries->value();
    options.replyTimeoutMs = ReplyTimeoutBox::replyTimeoutMs(replyTimeout);
    return options;
}
