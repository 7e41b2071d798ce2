#pragma once

#include <QString>
#include <cstdio>

// A desktop whose locale writes decimals with a comma (de_DE.UTF-8), for the tests of what the
// program writes to files or reads from text. The locale is generated with localedef into a
// temporary LOCPATH, which needs no root; the i18n sources come with Debian's locales package.
namespace CommaLocale {

constexpr const char *name = "de_DE.UTF-8";

// Generates the locale (once per process) and puts it in the environment (LOCPATH, LANG,
// LC_ALL) and in force for the C library, as a desktop session would before the program starts.
// Call before the application object is created: it takes the desktop's locale from there. False
// with the reason when the locale could not be made or does not write a decimal comma.
bool enter(QString *error);

// True while the C library formats 1.5 as "1,50" with "%.2f".
bool inForce();

} // namespace CommaLocale

// QTEST_MAIN with the application object created under the comma locale, as on such a desktop.
// A locale that cannot be made fails the test program: it is never skipped. The test includes
// <QApplication>.
#define QTEST_COMMA_LOCALE_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QString localeError;                                                                                           \
        if (!CommaLocale::enter(&localeError)) {                                                                       \
            std::fprintf(stderr, "FAIL! : the comma-decimal locale: %s\n", qPrintable(localeError));                   \
            return 1;                                                                                                  \
        }                                                                                                              \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
