#include "cafile.h"

#include <QFile>
#include <QSslCertificate>

namespace Mqtt {

QString caFileProblem(const QString &path)
{
    QFile ca(path);
    if (!ca.open(QIODevice::ReadOnly))
        return QString("CA file %1: %2").arg(path, ca.errorString());
    if (QSslCertificate::fromData(ca.readAll(), QSsl::Pem).isEmpty())
        return QString("CA file %1 holds no certificate (PEM)").arg(path);
    return {};
}

} // namespace Mqtt
