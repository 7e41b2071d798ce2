#include "main.h"
#include "accesscode.h"
#include "formfont.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Checked before anything else, so a bad setting ends the program before any window opens.
    QString error;
    if (!AccessCode::fromEnvironment(&error)) {
        std::fprintf(stderr, "ruvi: %s\n", qPrintable(error));
        return 2;
    }

    // The pages are laid out in pixels, so high-DPI scaling stays off. Qt 6 has no attribute
    // for that any more, only its environment setting, which a user's own choice overrides.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
#else
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#endif
    QApplication app(argc, argv);
    substituteFormFont();

    Main window;
    window.show();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &Main::allClose);
    return app.exec();
}
