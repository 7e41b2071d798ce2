// The program as main() builds it, connected to the port given, for timing Exit from outside:
// once polling has run for the given milliseconds it prints "exit T", T the steady clock's
// nanoseconds (the same clock in every process of the machine), and chooses Function > Exit.
// Exit status 0, or 1 when it could not connect.
#include "formdisplay.h"
#include "linkhealth.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    followScreenScale();
    QApplication app(argc, argv);
    substituteFormFont();
    Main window;
    // What is timed is Exit itself, not a user answering about the rows recorded meanwhile.
    window.setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    window.show();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &Main::allClose);
    window.connect(ConnectInfo{1, QString::fromLocal8Bit(argv[1]), 0, 0});
    if (!window.isConnected())
        return 1;
    const int afterMs = QByteArray(argv[2]).toInt();
    auto *health = window.findChild<LinkHealth *>();
    QTimer firstReading;
    QObject::connect(&firstReading, &QTimer::timeout, [&] {
        if (health->counters().valid == 0)
            return;
        firstReading.stop();
        QTimer::singleShot(afterMs, [&] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("exit %lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            std::fflush(stdout);
            window.findChild<QAction *>("MenuExit")->trigger();
        });
    });
    firstReading.start(10);
    return app.exec();
}
