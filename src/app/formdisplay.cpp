#include "formdisplay.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void keepFormPixels()
{
    // Qt 6 has no attribute for that any more, only its environment setting, which a user's own
    // choice overrides.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
#else
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#endif
}

void substituteFormFont()
{
    QFont::insertSubstitutions("Segoe UI", {"Selawik", "Liberation Sans", "Arial", "Nimbus Sans"});
}
