#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

class QAbstractSpinBox;

// A spin box of a settings page that shows a value read from the device. It remembers how it
// was loaded, so that an Apply never writes a value the device did not hold:
// - a value that was not read shows an empty box, and its group's Apply is refused until a page
//   read brings it;
// - a value beyond the box's range shows as the nearest value the box holds, with a warning
//   mark, and its group's Apply is refused until the user changes the field;
// - a box left as it was loaded writes back the exact value read (a whole-number box shows 12
//   for a setpoint of 12.7, and its tooltip tells the 12.7);
// - a value the user changed goes as typed.
class ReadField
{
    Q_DECLARE_TR_FUNCTIONS(ReadField)

public:
    // name: the field's caption; page: the page it sits on. Both for the refusal's message.
    ReadField(QAbstractSpinBox *box, const QString &name, const QString &page);
    // The box's signals call back into the field.
    ReadField(const ReadField &) = delete;
    ReadField &operator=(const ReadField &) = delete;

    // A float read from the device; nothing: the value was not read.
    void load(std::optional<float> value);
    // A value decoded from register words.
    void load(double value);
    // Forgets what was loaded, as before any connection; the box's value is the form's to set.
    void clear();

    // What an Apply writes for the field.
    double value() const;
    // Why an Apply of the field's group (its setting word) must not go out, for a message box;
    // empty when it may.
    QString refusal(const QString &setting) const;

private:
    enum class State { Blank, Loaded, Unread, OutOfRange };

    void loadValue(double value, const QString &text);
    // tip: the box's tooltip; what: the refusal's words for the value.
    void loadNothing(const QString &tip, const QString &what);
    double shown() const;
    void show(double value);
    // The box still shows what it was loaded with.
    bool untouched() const { return shown() == loadedShown; }
    // The warning mark, for as long as the box shows a value it could not hold.
    void updateMark();

    QAbstractSpinBox *box;
    QString name;
    QString page;
    State state = State::Blank;
    double exact = 0;
    double loadedShown = 0;
    QString problem; // what the refusal says of the value read
};
