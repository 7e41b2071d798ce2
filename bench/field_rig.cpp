#include "field_rig.h"

#include <QDir>
#include <QFile>

namespace FieldRig {

QStringList recordRows(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({"*.csv"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return {};
    QFile file(QDir(folder).filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    return lines.mid(3);
}

} // namespace FieldRig
