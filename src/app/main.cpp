#include "accesscode.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString error;
    if (!AccessCode::fromEnvironment(&error)) {
        std::fprintf(stderr, "ruvi: %s\n", qPrintable(error));
        return 2;
    }
    QMainWindow window;
    window.show();
    return app.exec();
}
