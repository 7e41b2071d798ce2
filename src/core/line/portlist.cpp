#include "line/portlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace PortList {

QHash<QString, QString> stableNames(const QString &directory)
{
    QHash<QString, QString> names;
    const QFileInfoList links =
        QDir(directory).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        const QString device = link.canonicalFilePath();
        if (link.isSymLink() && !device.isEmpty() && !names.contains(device))
            names.insert(device, link.absoluteFilePath());
    }
    return names;
}

QList<PortEntry> available(const QString &byIdDir)
{
    const QHash<QString, QString> stable = stableNames(byIdDir);
    QList<PortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString device = QFileInfo(info.systemLocation()).canonicalFilePath();
        ports.append({info.portName(), info.description(), info.manufacturer(), stable.value(device)});
    }
    return ports;
}

} // namespace PortList
