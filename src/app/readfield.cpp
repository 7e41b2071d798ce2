#include "readfield.h"

#include <QAbstractSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Shown in the box instead of its lowest value while the value is not read.
const QString blank = " ";

// The shortest text that reads back as the same float: 12.7, not 12.699999809.
QString floatText(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, int(end - text));
}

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

void ReadField::load(std::optional<float> value)
{
    box->setProperty("specialValueText", QString());
    if (!value || std::isnan(*value)) {
        state = State::Unread;
        show(box->property("minimum").toDouble());
        box->setProperty("specialValueText", blank);
        box->setToolTip("not read");
    } else {
        state = State::Loaded;
        exact = *value;
        show(exact);
        box->setToolTip(shown() == exact ? QString() : "Read from the device: " + floatText(*value));
    }
    loadedShown = shown();
}

void ReadField::clear()
{
    state = State::Blank;
    box->setProperty("specialValueText", QString());
    box->setToolTip(QString());
}

double ReadField::value() const
{
    return state == State::Loaded && untouched() ? exact : shown();
}

QString ReadField::refusal(const QString &setting) const
{
    // A value typed into the field is the user's to write.
    if (state != State::Unread || !untouched())
        return QString();
    return QString("%1 was not read from the device, so %2 is not written. Switching to the %3 page again "
                   "reads it.")
        .arg(name, setting, page);
}
