#pragma once

#include "model/devicemodel.h"
#include "settings/writablesettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

// A transmitter's writable settings as a JSON file, to give other transmitters the same ones.
// One object: the format and its version, a comment and the device it was saved from (for the
// reader; they decide nothing), and the settings by key, names as text and numbers as C-locale
// numbers:
//     {"format": "ruvi-profile", "version": 1, "_comment": "...",
//      "device": {"model": "HTX-40", "serial": "A-0005", "firmware": "V2.14", "productType": 3,
//                 "mode": 2},
//      "settings": {"alarm_delay": 10, "alarm_setpoint": 12.7, "display_mode": "Standard", ...}}
// A profile may hold fewer settings than a device offers (written by hand); the device keeps
// the others. Keys that begin with "_" are comments, anywhere at the top level.
namespace Profile {

constexpr int formatVersion = 1;
constexpr const char *formatName = "ruvi-profile";

struct Contents
{
    QJsonObject settings; // every key a setting's, every value a name or a number
    QJsonObject device;   // the device it was saved from, as written
};

// Every setting the device offers, as it holds them; nothing, with each setting that it does not
// hold exactly (not read, not a number, beyond the names it takes), when there is one.
std::optional<QJsonObject> of(const DeviceModel &device, const QString &comment, QString *error);
// Writes the profile whole or not at all (QSaveFile), every write checked; false with the reason.
bool save(const QString &path, const QJsonObject &profile, QString *error);

// Reads and checks a profile; nothing, with what is wrong, for a file that cannot be read, is no
// profile, has a later version, an unknown key or a value that is neither a name nor a number.
std::optional<Contents> load(const QString &path, QString *error);
std::optional<Contents> parse(const QByteArray &json, QString *error);
// The profile without its Modbus ID and line settings (which move a device to another address
// or line), and those alone.
struct Split
{
    Contents staying;
    Contents moving;
};
Split splitOffLineSettings(const Contents &profile);

// The product type of the device it was saved from, when it says.
std::optional<int> productType(const Contents &profile);

struct Difference
{
    const WritableSettings::Setting *setting;
    WritableSettings::Held device; // what the device holds
    double value;                  // what the profile holds
};
// The profile's settings that the device holds otherwise, in the table's order. A profile fits
// a device when the device offers each of its settings and takes each of its values (the
// product type need not be the same); when one does not fit, nothing, with each one that does
// not.
std::optional<QVector<Difference>> differences(const Contents &profile, const DeviceModel &device, QString *error);
// "display_mode: Standard -> 3-Line"
QString text(const Difference &difference, const DeviceModel &device);

} // namespace Profile
