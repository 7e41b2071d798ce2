#include "commalocale.h"

#include <QProcess>
#include <clocale>

CommaLocale::CommaLocale() = default;

CommaLocale::~CommaLocale()
{
    if (!applied)
        return;
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

bool CommaLocale::apply(QString *error)
{
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", dir.filePath(name)});
    // localedef exits 1 on mere warnings; what counts is whether the locale can then be set.
    if (!localedef.waitForFinished(60000)) {
        *error = "localedef did not run: " + localedef.errorString();
        return false;
    }
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    if (!std::setlocale(LC_ALL, name) || std::localeconv()->decimal_point != QByteArray(",")) {
        *error = "cannot set " + QString(name) + ": " + QString::fromLocal8Bit(localedef.readAll());
        return false;
    }
    previous = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    applied = true;
    return true;
}
