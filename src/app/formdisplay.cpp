#include "formdisplay.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void followScreenScale()
{
    // Qt 6 scales by default and has dropped these attributes. Each major keeps its own rounding
    // of the platform's factor: Qt 5 rounds it to a whole number (a monitor of 100 dpi stays at
    // 1), Qt 6 passes fractions through. QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS are taken as
    // they stand by both.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

void substituteFormFont()
{
    QFont::insertSubstitutions("Segoe UI", {"Selawik", "Liberation Sans", "Arial", "Nimbus Sans"});
}
