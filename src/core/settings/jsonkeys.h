#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Keys that JSON readers take silently: a key given twice in one object keeps only one of its
// values, so a file that holds one is refused rather than read as half of what it says.
namespace JsonKeys {

struct Duplicate
{
    QString key;
    QString object; // the key of the object that holds it; empty at the top
    int offset = 0; // where its second appearance begins in the text
};

// The first key that an object of json, which must be valid JSON, holds twice (escapes decoded).
std::optional<Duplicate> firstDuplicate(const QByteArray &json);
// "\"unit\" appears twice in \"settings\"", "... at the top".
QString text(const Duplicate &duplicate);

} // namespace JsonKeys
