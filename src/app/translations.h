#pragma once

class QCoreApplication;
class QString;

// Installs the program's catalogue and Qt's own (qtbase) for the default locale's languages, as
// the desktop sets them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Where a language has no
// catalogue the texts stay English, as written in the code and the forms. Call once the
// application object exists and before any window is built.
void installTranslations(QCoreApplication &app);

// An entry of one of Constant's lists marked for translation, in the user's language.
QString constantText(const QString &text);
