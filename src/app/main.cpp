#include "main.h"
#include "accesscode.h"
#include "formdisplay.h"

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

    followScreenScale();
    QApplication app(argc, argv);
    substituteFormFont();

    Main window;
    window.show();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &Main::allClose);
    return app.exec();
}
