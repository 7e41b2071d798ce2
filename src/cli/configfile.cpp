#include "configfile.h"

#include "settings/jsonkeys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

int lineAt(const QByteArray &text, int offset)
{
    return int(text.left(offset).count('\n')) + 1;
}

// The line of the key's first appearance as a key.
int lineOfKey(const QByteArray &text, const QString &key)
{
    const QRegularExpression pattern('"' + QRegularExpression::escape(key) + R"("\s*:)");
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(text));
    return match.hasMatch() ? int(QString::fromUtf8(text).left(match.capturedStart()).count('\n')) + 1 : 1;
}

// A single value as an option's text; nothing for a kind an option cannot take.
std::optional<QString> valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool() && value.toBool())
        return QString();
    return std::nullopt;
}

// {"id": 5, "baud": 19200, "frame": "E81"} as --device takes it.
std::optional<QString> deviceText(const QJsonValue &value)
{
    if (!value.isObject())
        return valueText(value);
    QStringList parts;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto text = valueText(it.value());
        if (!text || text->isEmpty())
            return std::nullopt;
        parts << it.key() + '=' + *text;
    }
    return parts.join(',');
}

} // namespace

std::optional<ConfigFile> ConfigFile::read(const QString &path, const QStringList &known, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QString("%1:%2: not JSON: %3").arg(path).arg(lineAt(text, parseError.offset)).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QString("%1:1: not a JSON object of options").arg(path);
        return std::nullopt;
    }
    if (const auto duplicate = JsonKeys::firstDuplicate(text)) {
        *error = QString("%1:%2: %3").arg(path).arg(lineAt(text, duplicate->offset)).arg(JsonKeys::text(*duplicate));
        return std::nullopt;
    }
    ConfigFile config;
    config.path = path;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const int line = lineOfKey(text, key);
        const auto fail = [&](const QString &why) {
            *error = QString("%1:%2: %3").arg(path).arg(line).arg(why);
            return std::nullopt;
        };
        if (key.contains("password") && !key.endsWith("-file"))
            return fail(QString("\"%1\": a password goes in a file of its own, named by \"mqtt-password-file\"").arg(key));
        if (!known.contains(key))
            return fail(QString("unknown key \"%1\" (the options are %2)").arg(key, known.join(", ")));
        const QJsonArray items = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        QStringList texts;
        for (const QJsonValue &item : items) {
            const auto itemText = key == "device" ? deviceText(item) : valueText(item);
            if (!itemText)
                return fail(QString("\"%1\" takes a text or a number%2").arg(key, key == "device" ? " or an object" : ""));
            texts << *itemText;
        }
        config.values[key] = texts;
        config.lines[key] = line;
    }
    return config;
}

QStringList ConfigFile::merged(const QStringList &commandLine)
{
    QStringList arguments;
    taken.clear();
    for (const auto &[name, texts] : values) {
        if (takeOption(commandLine, name))
            continue;
        taken << name;
        for (const QString &text : texts)
            arguments << (text.isEmpty() ? "--" + name : "--" + name + '=' + text);
    }
    return arguments + commandLine;
}

QString ConfigFile::whereFrom(const QString &message) const
{
    for (const QString &name : taken)
        if (message.startsWith("--" + name + ':') || message.startsWith("--" + name + ' '))
            return QString("%1:%2: ").arg(path).arg(lines.at(name));
    return {};
}

std::optional<std::pair<QString, QStringList>> takeOption(const QStringList &arguments, const QString &name)
{
    const QString option = "--" + name;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a.startsWith(option + '=')) {
            QStringList rest = arguments;
            rest.removeAt(i);
            return std::pair{a.mid(option.size() + 1), rest};
        }
        if (a == option) {
            QStringList rest = arguments;
            const QString value = i + 1 < rest.size() ? rest.at(i + 1) : QString();
            rest.erase(rest.begin() + i, rest.begin() + std::min(i + 2, int(rest.size())));
            return std::pair{value, rest};
        }
    }
    return std::nullopt;
}
