#include "credentials.h"

#include <QFile>

namespace Mqtt {

std::optional<QByteArray> passwordFromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray password = file.readLine();
    if (file.error() != QFile::NoError) {
        *error = QString("password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    if (password.isEmpty()) {
        *error = QString("password file %1: the first line is empty").arg(path);
        return std::nullopt;
    }
    return password;
}

std::optional<QByteArray> passwordFromEnvironment(QString *error)
{
    error->clear();
    if (!qEnvironmentVariableIsSet(passwordVariable))
        return std::nullopt;
    const QByteArray password = qgetenv(passwordVariable);
    if (password.isEmpty()) {
        *error = QString("%1 is set but empty").arg(passwordVariable);
        return std::nullopt;
    }
    return password;
}

} // namespace Mqtt
