#pragma once

class QSpinBox;
class QString;

// The line's reply timeout (LineOptions::replyTimeoutMs) in a spin box, alike in Line options and
// the Device Scan dialog: 5 to 2,000 ms, and below them the standard (0), each request's own
// wait, shown as standardText.
namespace ReplyTimeoutBox {

void setUp(QSpinBox *box, const QString &standardText);
void show(QSpinBox *box, int replyTimeoutMs);
int replyTimeoutMs(const QSpinBox *box);

} // namespace ReplyTimeoutBox
