#pragma once

#include "model/devicemodel.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The settings the Apply buttons change, by key: how each is read from a device model, given as
// text (C-locale numbers, names where the device's pages use names) and carried by which write
// command at which entry of its data list. A value is what that data list takes: a combo index
// (a quantity as its index in the product's list, WriteCommand makes it the device's code), a
// whole number or a real; WriteCommand encodes it.
namespace WritableSettings {

enum class Kind {
    Choice,   // one of a list of names (any case, spaces ignored; "Temp (T)" also as "Temp" or
              // "T"), or its index
    Whole,    // a whole number within low to high
    Offset,   // a real in hundredths at most
    Real,     // any real a float holds
    BaudRate, // one of the line's baud rates, as its index
    DataFrame // N81 ... O82 or 0 to 5
};

// What a device must have for a setting to exist on it.
enum class Needs { Nothing, ModbusSettings, AlarmRelay, AnalogOutputs };

// What a device holds for a setting: the value, or why there is none that could be written
// back exactly (not read, not a number, beyond the names the setting takes).
struct Held
{
    std::optional<double> value;
    QString problem; // e.g. "was not read from the device"
};

struct Setting
{
    QString key;
    int command;  // Constant::displayModeApply ...
    int position; // its entry in the command's data list
    Kind kind;
    Needs needs;
    int low = 0; // the range of a whole number
    int high = 0;
};

// Every setting, in the order of their write commands and data lists.
const QVector<Setting> &all();
// The setting of a key, or nothing.
const Setting *find(const QString &key);
// "display_mode, unit, ..." for messages.
QString keyList();

bool isOffered(const Setting &setting, const DeviceModel &device);
// Why a device lacks the setting: "has no alarm relay".
QString lackText(const Setting &setting);
// Whether a profile holds the setting as a number (a whole number, an offset, a real, a baud
// rate), not as a name.
bool isNumber(const Setting &setting);
// The Modbus ID and line settings, which move the device to another address or line.
bool movesDevice(const Setting &setting);

// The setting as the device model holds it; only for an offered setting.
Held held(const Setting &setting, const DeviceModel &device);

// A value from text for this device (its product's quantity names and output ranges); nothing,
// with a message naming the key and what it takes, for text it does not take.
std::optional<double> parse(const Setting &setting, const QString &text, const DeviceModel &device, QString *error);
// The same from a profile's JSON value: a name or a number.
std::optional<double> fromJson(const Setting &setting, const QJsonValue &json, const DeviceModel &device,
                               QString *error);

// A value as text that parse takes back: its name, or a C-locale number.
QString text(const Setting &setting, double value, const DeviceModel &device);
// A value for a profile: names as text, numbers as numbers.
QJsonValue toJson(const Setting &setting, double value, const DeviceModel &device);
// The device's value as text, or why it has none.
QString heldText(const Setting &setting, const Held &held, const DeviceModel &device);

// Whether two values come to the same on the device (offsets in hundredths, reals as floats).
bool same(const Setting &setting, double a, double b);

} // namespace WritableSettings
