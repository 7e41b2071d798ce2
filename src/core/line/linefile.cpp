#include "line/linefile.h"

#include "line/linetext.h"
#include "model/constant.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace LineFile {

namespace {

const QString portKey = QStringLiteral("port=");

} // namespace

QString deviceText(const ConnectInfo &device)
{
    return QString("id=%1,baud=%2,frame=%3")
        .arg(device.id)
        .arg(Constant::baudRate.value(device.baudRateIndex))
        .arg(LineText::frameName(device.dataFrameIndex));
}

QString text(const Line &line)
{
    QStringList lines{"# RUVI line: the port, then one transmitter a line"};
    if (!line.portName.isEmpty())
        lines << portKey + line.portName;
    for (const ConnectInfo &device : line.devices)
        lines << deviceText(device);
    return lines.join('\n') + '\n';
}

std::optional<Line> parse(const QString &text, QString *error)
{
    Line line;
    QStringList devices;
    QVector<int> numbers;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString entry = lines.at(i).trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        if (entry.startsWith(portKey)) {
            if (!line.portName.isEmpty()) {
                *error = QString("line %1: a second port").arg(i + 1);
                return std::nullopt;
            }
            line.portName = entry.mid(portKey.size()).trimmed();
            continue;
        }
        QString why;
        if (!LineText::parseDevice(entry, &why)) {
            *error = QString("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        }
        devices << entry;
    }
    const auto parsed = LineText::parseDevices(devices, error);
    if (!parsed)
        return std::nullopt;
    line.devices = *parsed;
    return line;
}

std::optional<Line> read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QString("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    const auto line = parse(QString::fromUtf8(file.readAll()), &why);
    if (!line)
        *error = QString("%1: %2").arg(path, why);
    return line;
}

bool write(const QString &path, const Line &line, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = text(line).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QString("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace LineFile
