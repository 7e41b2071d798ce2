#include "commalocale.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace CommaLocale {

namespace {

// localedef's exit status: 0, or 1 when it only warned and still wrote the locale.
bool generate(const QString &directory, QString *error)
{
    const QByteArray output = QDir(directory).filePath(name).toLocal8Bit();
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
        *error = QString("localedef -i de_DE -f UTF-8 failed (status %1); are /usr/share/i18n/locales/de_DE and "
                         "/usr/share/i18n/charmaps/UTF-8.gz there (Debian package locales)?")
                     .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    return true;
}

} // namespace

bool inForce()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    return std::strcmp(text, "1,50") == 0;
}

bool enter(QString *error)
{
    // Lives until the program ends: the C library reads the locale's files from there.
    static QTemporaryDir directory;
    static bool generated = false;
    if (!directory.isValid()) {
        *error = "no temporary directory for the locale: " + directory.errorString();
        return false;
    }
    if (!generated && !generate(directory.path(), error))
        return false;
    generated = true;
    qputenv("LOCPATH", QFile::encodeName(directory.path()));
    qputenv("LANG", name);
    qputenv("LC_ALL", name);
    if (!std::setlocale(LC_ALL, "")) {
        *error = QString("the C library does not take %1 from %2").arg(name, directory.path());
        return false;
    }
    if (!inForce()) {
        *error = QString("%1 is in force but does not write 1.5 as 1,50").arg(name);
        return false;
    }
    return true;
}

} // namespace CommaLocale
