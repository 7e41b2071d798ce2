#include "settings/jsonkeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

namespace JsonKeys {

namespace {

// An object or a list being read, with the keys seen so far in an object.
struct Level
{
    bool object;
    QString name; // the key it is the value of, or the name of the list holding it
    QSet<QString> keys;
    QString lastKey;
};

// A quoted string as the reader decodes it, escapes included.
QString decoded(const QByteArray &quoted)
{
    return QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
}

} // namespace

std::optional<Duplicate> firstDuplicate(const QByteArray &json)
{
    std::vector<Level> levels;
    bool keyNext = false;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '"') {
            const int start = i;
            for (++i; i < json.size() && json.at(i) != '"'; ++i)
                if (json.at(i) == '\\')
                    ++i;
            if (!keyNext)
                continue;
            keyNext = false;
            Level &level = levels.back();
            level.lastKey = decoded(json.mid(start, i - start + 1));
            if (level.keys.contains(level.lastKey))
                return Duplicate{level.lastKey, level.name, start};
            level.keys.insert(level.lastKey);
        } else if (c == '{' || c == '[') {
            const QString name = levels.empty()         ? QString()
                                 : levels.back().object ? levels.back().lastKey
                                                        : levels.back().name;
            levels.push_back({c == '{', name, {}, {}});
            keyNext = c == '{';
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
        } else if (c == ',') {
            keyNext = !levels.empty() && levels.back().object;
        }
    }
    return std::nullopt;
}

QString text(const Duplicate &duplicate)
{
    return duplicate.object.isEmpty() ? QString("\"%1\" appears twice at the top").arg(duplicate.key)
                                      : QString("\"%1\" appears twice in \"%2\"").arg(duplicate.key, duplicate.object);
}

} // namespace JsonKeys
