#include "readfield.h"

#include "files/floattext.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Shown in the box instead of its lowest value while the value is not read.
const QString blank = " ";
const QString warningMark = QString::fromUtf8("⚠ ");

} // namespace

ReadField::ReadField(QAbstractSpinBox *box, const QString &name, const QString &page) : box(box), name(name), page(page)
{
    if (const auto whole = qobject_cast<QSpinBox *>(box))
        QObject::connect(whole, qOverload<int>(&QSpinBox::valueChanged), box, [this] { updateMark(); });
    else if (const auto real = qobject_cast<QDoubleSpinBox *>(box))
        QObject::connect(real, qOverload<double>(&QDoubleSpinBox::valueChanged), box, [this] { updateMark(); });
}

double ReadField::shown() const
{
    return box->property("value").toDouble();
}

void ReadField::show(double value)
{
    const double held = std::clamp(value, box->property("minimum").toDouble(), box->property("maximum").toDouble());
    // A whole-number box takes a real truncated toward zero.
    if (qobject_cast<QSpinBox *>(box))
        box->setProperty("value", int(std::trunc(held)));
    else
        box->setProperty("value", held);
}

void ReadField::load(std::optional<float> value)
{
    if (!value)
        loadNothing(tr("not read"), tr("was not read from the device"));
    else if (std::isnan(*value))
        loadNothing(tr("not a number"), tr("read from the device is not a number"));
    else
        loadValue(*value, FloatText::shortest(*value));
}

void ReadField::load(double value)
{
    loadValue(value, QString::number(value));
}

void ReadField::loadValue(double value, const QString &text)
{
    box->setProperty("specialValueText", QString());
    exact = value;
    show(value);
    loadedShown = shown();
    const double low = box->property("minimum").toDouble();
    const double high = box->property("maximum").toDouble();
    if (value < low || value > high) {
        state = State::OutOfRange;
        problem = tr("read from the device, %1, lies beyond what the field holds (%2 to %3)")
                      .arg(text, QString::number(low), QString::number(high));
        box->setToolTip(tr("Read from the device: %1, beyond this field's range").arg(text));
    } else {
        state = State::Loaded;
        box->setToolTip(loadedShown == value ? QString() : tr("Read from the device: %1").arg(text));
    }
    updateMark();
}

void ReadField::loadNothing(const QString &tip, const QString &what)
{
    state = State::Unread;
    problem = what;
    show(box->property("minimum").toDouble());
    loadedShown = shown();
    box->setProperty("specialValueText", blank);
    box->setToolTip(tip);
    updateMark();
}

void ReadField::clear()
{
    state = State::Blank;
    box->setProperty("specialValueText", QString());
    box->setToolTip(QString());
    updateMark();
}

void ReadField::updateMark()
{
    // Setting a prefix rewrites the box's text, also while the user types into it.
    const QString mark = state == State::OutOfRange && untouched() ? warningMark : QString();
    if (box->property("prefix").toString() != mark)
        box->setProperty("prefix", mark);
}

double ReadField::value() const
{
    return state == State::Loaded && untouched() ? exact : shown();
}

QString ReadField::refusal(const QString &setting) const
{
    // A value typed into the field is the user's to write.
    if ((state != State::Unread && state != State::OutOfRange) || !untouched())
        return QString();
    const QString remedy = state == State::Unread ? tr("Switching to the %1 page again reads it.").arg(page)
                                                  : tr("Change the field to write it.");
    return tr("%1 %2, so %3 is not written. %4").arg(name, problem, setting, remedy);
}
