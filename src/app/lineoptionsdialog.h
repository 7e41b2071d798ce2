#pragma once

#include "line/lineoptions.h"

#include <QDialog>
#include <optional>

class QSpinBox;

// Device > Line options...: the pause between requests, the retries and the reply timeout
// (LineOptions), for transmitters that need rest after a reply, noisy lines and late answers. Opens with the options in force and gives the chosen ones on OK, for
// the window to put on its lines (and keep for the next start).
class LineOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LineOptionsDialog(QWidget *parent = nullptr);

    // Shows the dialog modally; nothing when cancelled.
    std::optional<LineOptions> ask(const LineOptions &inForce);

private:
    QSpinBox *pause = nullptr;
    QSpinBox *retries = nullptr;
    QSpinBox *replyTimeout = nullptr;
};
