#include "porterror.h"

#include <QFileInfo>

namespace PortError {

QString openFailure(QSerialPort::SerialPortError error, const QString &errorString, bool accessible)
{
    const QString reason = errorString.isEmpty() ? QString("unknown error") : errorString;
    switch (error) {
    case QSerialPort::PermissionError:
        if (!accessible)
            return reason + ". Join the group dialout (sudo usermod -aG dialout $USER) and log in again.";
        return reason + ". Another program holds the port; close it and try again.";
    case QSerialPort::DeviceNotFoundError:
        return reason + ". Is the adapter plugged in?";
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
    return portName + " can't open: " + reason;
}

QString location(const QSerialPort &port)
{
    // As QSerialPort itself takes a name on Unix.
    const QString name = port.portName();
    if (name.startsWith('/') || name.startsWith("./") || name.startsWith("../"))
        return name;
    return "/dev/" + name;
}

bool isFailure(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
}

} // namespace PortError
