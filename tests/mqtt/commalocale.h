#pragma once

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

// German number formats, a comma as the decimal point, for the C library and Qt alike, while it
// lives. The machine need not have the locale: it is made with localedef into a directory of its
// own, which LOCPATH names.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // False, with the reason, when the locale could not be made or set.
    bool apply(QString *error);
    // For a child process: LOCPATH and LC_ALL.
    QString locPath() const { return dir.path(); }
    static constexpr const char *name = "de_DE.UTF-8";

private:
    QTemporaryDir dir;
    QLocale previous;
    bool applied = false;
};
