#include "commandline.h"
#include "formdisplay.h"
#include "mainwindow.h"
#include "model/accesscode.h"
#include "translations.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything reads a setting: the remembered settings are kept under these names
    // (~/.config/Quillmarsh/ruvi.conf), the journals' folder under the program's.
    QCoreApplication::setOrganizationName("Quillmarsh");
    QCoreApplication::setOrganizationDomain("example.com");
    QCoreApplication::setApplicationName("ruvi");
    QCoreApplication::setApplicationVersion(RUVI_VERSION);

    // Before the application object: --help and --version need no display, and a bad option
    // ends the program before any window opens.
    const CommandLine::Request request = CommandLine::parse(argumentsOf(argc, argv));
    switch (request.action) {
    case CommandLine::Request::Help:
    case CommandLine::Request::Version:
        std::fputs(qPrintable(request.message), stdout);
        return 0;
    case CommandLine::Request::Fail:
        std::fprintf(stderr, "ruvi: %s\nruvi --help lists the options.\n", qPrintable(request.message));
        return 2;
    case CommandLine::Request::Run:
        break;
    }

    // Checked before anything else, so a bad setting ends the program before any window opens.
    QString error;
    if (!AccessCode::fromEnvironment(&error)) {
        std::fprintf(stderr, "ruvi: %s\n", qPrintable(error));
        return 2;
    }

    followScreenScale();
    QApplication app(argc, argv);
    substituteFormFont();
    installTranslations(app);

    Main window;
    window.show();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &Main::allClose);
    // Once the window is up: what an earlier run left unsaved first, then the connection asked for.
    QTimer::singleShot(0, &window, [&window, request] {
        window.recoverJournals();
        if (request.connect)
            window.connect(*request.connect);
    });
    return app.exec();
}
