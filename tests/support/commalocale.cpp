#include "commalocale.h"

#include <QDir>
#include <QFile>
#include <clocale>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Without QProcess, which needs no application object then. localedef exits 1 on mere
// warnings; what counts is whether the locale can then be set.
bool make(const QString &directory, QString *error)
{
    const QByteArray output = QFile::encodeName(QDir(directory).filePath(CommaLocale::name));
    const char *const arguments[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", output.constData(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char *const *>(arguments), environ);
    if (spawned != 0) {
        *error = QString("localedef could not be started: %1 (Debian: apt-get install locales)")
                     .arg(QString::fromLocal8Bit(std::strerror(spawned)));
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        *error = "localedef -i de_DE -f UTF-8 failed; are /usr/share/i18n/locales/de_DE and "
                 "/usr/share/i18n/charmaps/UTF-8.gz there (Debian package locales)?";
        return false;
    }
    return true;
}

} // namespace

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
    if (!make(dir.path(), error))
        return false;
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    if (!std::setlocale(LC_ALL, name) || std::localeconv()->decimal_point != QByteArray(",")) {
        *error = QString("cannot set %1 from %2").arg(name, dir.path());
        return false;
    }
    previous = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    applied = true;
    return true;
}

bool CommaLocale::inForce()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    return std::strcmp(text, "1,50") == 0;
}

bool CommaLocale::enterProcess(QString *error)
{
    // Lives until the program ends: the C library reads the locale's files from there.
    static QTemporaryDir directory;
    static bool made = false;
    if (!directory.isValid()) {
        *error = "no temporary directory for the locale: " + directory.errorString();
        return false;
    }
    if (!made && !make(directory.path(), error))
        return false;
    made = true;
    qputenv("LOCPATH", QFile::encodeName(directory.path()));
    qputenv("LANG", name);
    qputenv("LC_ALL", name);
    if (!std::setlocale(LC_ALL, "") || !inForce()) {
        *error = QString("%1 from %2 is not in force or does not write 1.5 as 1,50").arg(name, directory.path());
        return false;
    }
    return true;
}
