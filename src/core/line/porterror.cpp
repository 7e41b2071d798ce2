#include "line/porterror.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace PortError {

// The window shows these texts in the user's language; the command line tools install no
// translation and keep them in English.

QString openFailure(QSerialPort::SerialPortError error, const QString &errorString, bool accessible)
{
    const QString reason =
        errorString.isEmpty() ? QCoreApplication::translate("PortError", "unknown error") : errorString;
    switch (error) {
    case QSerialPort::PermissionError:
        if (!accessible)
            return QCoreApplication::translate(
                       "PortError", "%1. Join the group dialout (sudo usermod -aG dialout $USER) and log in again.")
                .arg(reason);
        return QCoreApplication::translate("PortError", "%1. Another program holds the port; close it and try again.")
            .arg(reason);
    case QSerialPort::DeviceNotFoundError:
        return QCoreApplication::translate("PortError", "%1. Is the adapter plugged in?").arg(reason);
    default:
        return reason + ".";
    }
}

QString openFailure(const QSerialPort &port)
{
    const QFileInfo node(location(port));
    return openFailure(port.error(), port.errorString(), node.isReadable() && node.isWritable());
}

QString cantOpen(const QString &portName, const QString &reason)
{
    return QCoreApplication::translate("PortError", "%1 can't open: %2").arg(portName, reason);
}

QString location(const QString &portName)
{
    // As QSerialPort itself takes a name on Unix.
    if (portName.startsWith('/') || portName.startsWith("./") || portName.startsWith("../"))
        return portName;
    return "/dev/" + portName;
}

QString location(const QSerialPort &port)
{
    return location(port.portName());
}

bool isFailure(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
}

} // namespace PortError
