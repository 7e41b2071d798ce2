#include "settings/profile.h"

#include "settings/jsonkeys.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace Profile {

namespace {

using WritableSettings::Setting;

const QString formatKey = "format";
const QString versionKey = "version";
const QString commentKey = "_comment";
const QString deviceKey = "device";
const QString settingsKey = "settings";

template <typename T> std::optional<T> fail(QString *error, const QString &message)
{
    *error = message;
    return std::nullopt;
}

QJsonObject deviceOf(const DeviceModel &device)
{
    return {{"model", device.info.model},
            {"serial", device.info.serialNo},
            {"firmware", device.info.firmware},
            {"productType", device.identity.prodType},
            {"mode", device.product.prodMode}};
}

} // namespace

std::optional<QJsonObject> of(const DeviceModel &device, const QString &comment, QString *error)
{
    QJsonObject settings;
    QStringList problems;
    for (const Setting &setting : WritableSettings::all()) {
        if (!WritableSettings::isOffered(setting, device))
            continue;
        const WritableSettings::Held held = WritableSettings::held(setting, device);
        if (held.value)
            settings.insert(setting.key, WritableSettings::toJson(setting, *held.value, device));
        else
            problems << setting.key + " " + held.problem;
    }
    if (!problems.isEmpty())
        return fail<QJsonObject>(error, problems.join("; "));
    return QJsonObject{{formatKey, formatName},
                       {versionKey, formatVersion},
                       {commentKey, comment},
                       {deviceKey, deviceOf(device)},
                       {settingsKey, settings}};
}

bool save(const QString &path, const QJsonObject &profile, QString *error)
{
    const QByteArray bytes = QJsonDocument(profile).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QString("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<Contents> load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail<Contents>(error, QString("cannot read %1: %2").arg(path, file.errorString()));
    QString why;
    const auto contents = parse(file.readAll(), &why);
    if (!contents)
        return fail<Contents>(error, QString("%1: %2").arg(path, why));
    return contents;
}

std::optional<Contents> parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail<Contents>(error,
                              QString("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail<Contents>(error, "not a configuration profile: no JSON object");
    if (const auto duplicate = JsonKeys::firstDuplicate(json))
        return fail<Contents>(error, JsonKeys::text(*duplicate));
    const QJsonObject top = document.object();
    if (top.value(formatKey).toString() != formatName)
        return fail<Contents>(error,
                              QString("not a configuration profile: no \"%1\": \"%2\"").arg(formatKey, formatName));
    const QJsonValue version = top.value(versionKey);
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return fail<Contents>(error, QString("\"%1\" is not a whole number from 1").arg(versionKey));
    if (version.toDouble() > formatVersion)
        return fail<Contents>(error, QString("profile version %1, but this program reads version %2 at most")
                                         .arg(version.toDouble())
                                         .arg(formatVersion));
    for (auto it = top.begin(); it != top.end(); ++it)
        if (!it.key().startsWith('_') && !QStringList{formatKey, versionKey, deviceKey, settingsKey}.contains(it.key()))
            return fail<Contents>(error, QString("unknown key \"%1\"").arg(it.key()));
    if (top.contains(deviceKey) && !top.value(deviceKey).isObject())
        return fail<Contents>(error, QString("\"%1\" is not an object").arg(deviceKey));
    if (!top.value(settingsKey).isObject())
        return fail<Contents>(error, QString("\"%1\" is missing or not an object").arg(settingsKey));

    Contents contents{top.value(settingsKey).toObject(), top.value(deviceKey).toObject()};
    if (contents.settings.isEmpty())
        return fail<Contents>(error, QString("\"%1\" holds no setting").arg(settingsKey));
    QStringList unknown;
    for (auto it = contents.settings.begin(); it != contents.settings.end(); ++it) {
        const Setting *setting = WritableSettings::find(it.key());
        if (!setting)
            unknown << '"' + it.key() + '"';
        else if (!it.value().isString() && !it.value().isDouble())
            return fail<Contents>(error, QString("%1: a name or a number is wanted").arg(it.key()));
        else if (it.value().isString() && WritableSettings::isNumber(*setting))
            return fail<Contents>(
                error, QString("%1: a number is wanted, not the text \"%2\"").arg(it.key(), it.value().toString()));
    }
    if (!unknown.isEmpty())
        return fail<Contents>(
            error,
            QString("unknown setting %1; the settings are %2").arg(unknown.join(", "), WritableSettings::keyList()));
    return contents;
}

Split splitOffLineSettings(const Contents &profile)
{
    Split split{profile, {{}, profile.device}};
    for (const Setting &setting : WritableSettings::all())
        if (WritableSettings::movesDevice(setting) && split.staying.settings.contains(setting.key))
            split.moving.settings.insert(setting.key, split.staying.settings.take(setting.key));
    return split;
}

std::optional<int> productType(const Contents &profile)
{
    const QJsonValue type = profile.device.value("productType");
    if (!type.isDouble())
        return std::nullopt;
    return type.toInt();
}

std::optional<QVector<Difference>> differences(const Contents &profile, const DeviceModel &device, QString *error)
{
    QVector<Difference> found;
    QStringList unfit;
    // Keys the device lacks, by what it lacks.
    QMap<QString, QStringList> lacking;
    for (const Setting &setting : WritableSettings::all()) {
        if (!profile.settings.contains(setting.key))
            continue;
        if (!WritableSettings::isOffered(setting, device)) {
            lacking[WritableSettings::lackText(setting)] << setting.key;
            continue;
        }
        QString why;
        const auto value = WritableSettings::fromJson(setting, profile.settings.value(setting.key), device, &why);
        if (!value) {
            unfit << why;
            continue;
        }
        const WritableSettings::Held held = WritableSettings::held(setting, device);
        if (!held.value || !WritableSettings::same(setting, *held.value, *value))
            found.append({&setting, held, *value});
    }
    for (auto it = lacking.cbegin(); it != lacking.cend(); ++it)
        unfit << QString("%1: the device %2").arg(it.value().join(", "), it.key());
    if (!unfit.isEmpty())
        return fail<QVector<Difference>>(error, unfit.join("; "));
    return found;
}

QString text(const Difference &difference, const DeviceModel &device)
{
    const Setting &setting = *difference.setting;
    return QString("%1: %2 -> %3")
        .arg(setting.key, WritableSettings::heldText(setting, difference.device, device),
             WritableSettings::text(setting, difference.value, device));
}

} // namespace Profile
