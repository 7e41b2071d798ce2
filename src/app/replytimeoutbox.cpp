#include "replytimeoutbox.h"

#include "line/lineoptions.h"

#include <QSpinBox>
#include <QString>

namespace ReplyTimeoutBox {

void setUp(QSpinBox *box, const QString &standardText)
{
    // The value below the least timeout stands for the standard.
    box->setRange(LineOptions::minReplyTimeoutMs - 1, LineOptions::maxReplyTimeoutMs);
    box->setSingleStep(10);
    box->setSuffix(" ms");
    box->setSpecialValueText(standardText);
}

void show(QSpinBox *box, int replyTimeoutMs)
{
    box->setValue(replyTimeoutMs > 0 ? replyTimeoutMs : box->minimum());
}

int replyTimeoutMs(const QSpinBox *box)
{
    return box->value() == box->minimum() ? 0 : box->value();
}

} // namespace ReplyTimeoutBox
