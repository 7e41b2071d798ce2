#pragma once

#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// German number formats, a comma as the decimal point, for the tests of what the program writes
// to files or reads from text. The machine need not have the locale: it is made with localedef
// (Debian's locales package holds its sources; no root needed) into a directory of its own,
// which LOCPATH names. Two ways in:
// - CommaLocale locale; locale.apply(&error): the C library and QLocale use it while it lives;
// - QTEST_COMMA_LOCALE_MAIN(Test): the whole test program, the locale put in the environment
//   before the application object is created, which takes it from there as on such a desktop.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // False, with the reason, when the locale could not be made or set.
    bool apply(QString *error);
    static constexpr const char *name = "de_DE.UTF-8";

    // Makes the locale (once for the process) and puts it in the environment (LOCPATH, LANG,
    // LC_ALL) and in force for the C library, as a desktop session does before a program starts.
    // False, with the reason, when it could not be made or does not write a decimal comma.
    static bool enterProcess(QString *error);
    // True while the C library writes 1.5 as "1,50" with "%.2f".
    static bool inForce();

private:
    QTemporaryDir dir;
    QLocale previous;
    bool applied = false;
};

// QTEST_MAIN with the application object created under the comma locale. A locale that cannot
// be made fails the test program: it is never skipped. The test includes <QApplication>.
#define QTEST_COMMA_LOCALE_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QString localeError;                                                                                           \
        if (!CommaLocale::enterProcess(&localeError)) {                                                                \
            std::fprintf(stderr, "FAIL! : the comma-decimal locale: %s\n", qPrintable(localeError));                   \
            return 1;                                                                                                  \
        }                                                                                                              \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
