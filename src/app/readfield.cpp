#include "readfield.h"

#include <QAbstractSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Shown in the box instead of its lowest value while the value is not read.
const QString blank = " ";

} // namespace

ReadField::ReadField(QAbstractSpinBox *box, const QString &name, const QString &page) : box(box), name(name), page(page)
{
}

double ReadField::shown() const
{
    return box->property("value").toDouble();
}

void ReadField::show(double value)
{
    const double low = box->property("minimum").toDouble();
    const double high = box->property("maximum").toDouble();
    const double held = std::clamp(value, low, high);
    // A whole-number box takes a real truncated toward zero.
    if (qobject_cast<QSpinBox *>(box))
        box->setProperty("value", int(std::trunc(held)));
    else
        box->setProperty("value", held);
}

void ReadField::load(std::optional<double> value)
{
    box->setProperty("specialValueText", QString());
    box->setToolTip(QString());
    if (!value || std::isnan(*value)) {
        state = State::Unread;
        show(box->property("minimum").toDouble());
        box->setProperty("specialValueText", blank);
        box->setToolTip("not read");
        return;
    }
    state = State::Loaded;
    show(*value);
}

void ReadField::clear()
{
    state = State::Blank;
    box->setProperty("specialValueText", QString());
    box->setToolTip(QString());
}

double ReadField::value() const
{
    return shown();
}

QString ReadField::refusal(const QString &setting) const
{
    // A value typed into the field is the user's to write.
    if (state != State::Unread || shown() != box->property("minimum").toDouble())
        return QString();
    return QString("%1 was not read from the device, so %2 is not written. Switching to the %3 page again "
                   "reads it.")
        .arg(name, setting, page);
}
