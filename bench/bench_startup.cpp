// From start to the main window shown.
//
// The figure that counts is the built program's: `ruvi` is started as a process on a private X
// server (Xvfb, its display number chosen by the server itself), and the time runs from the
// process's start until its window is mapped and then until the window holds its first painted
// pixels (the server's root is black and the window has no background of its own, so anything
// else at its centre is the program's drawing). That covers loading the program and its
// libraries, the toolkit's start, building the window and its first paint, and needs nothing
// from the program itself. Seven runs; the first is the coldest.
//
// Before that, the same steps inside this process on the offscreen platform (from before the
// application object to the window's first paint event) give the toolkit's and the window's
// part alone, and a figure where no X server is at hand.
#include "bench_rig.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

constexpr int runs = 7;
constexpr int timeoutMs = 10000;
// The square at the window's centre that is looked at for the first paint.
constexpr int probeSide = 32;

// Quits the loop at the watched widget's first paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QEventLoop &loop) : loop(loop) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }

    bool seen = false;

private:
    QEventLoop &loop;
};

// A private Xvfb; the display number is the one it reports on its standard output.
class XServer
{
public:
    ~XServer()
    {
        server.terminate();
        server.waitForFinished();
    }

    bool start()
    {
        server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-br", "-screen", "0", "1280x1024x24"});
        if (!server.waitForStarted(timeoutMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!server.canReadLine() && clock.elapsed() < timeoutMs)
            if (!server.waitForReadyRead(timeoutMs))
                break;
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        display = ":" + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return display; }

private:
    QProcess server;
    QString display;
};

// Watches the server's top-level windows being mapped, and a window's first drawing.
class WindowWatch
{
public:
    ~WindowWatch()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    bool open(const QString &display)
    {
        int screenNumber = 0;
        connection = xcb_connect(display.toLatin1().constData(), &screenNumber);
        if (xcb_connection_has_error(connection))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return true;
    }

    void discardEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            std::free(event);
    }

    // The next window mapped on the root, or 0 when none was within ms.
    xcb_window_t waitForMap(const QElapsedTimer &clock, qint64 untilMs)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                std::free(event);
                if (mapped)
                    return window;
            }
            const qint64 left = untilMs - clock.elapsed();
            if (left <= 0)
                return 0;
            pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&fd, 1, int(left));
        }
    }

    // Whether the square at the window's centre holds anything but the black it showed when
    // mapped.
    bool painted(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (!geometry)
            return false;
        const int x = std::max(0, geometry->width / 2 - probeSide / 2);
        const int y = std::max(0, geometry->height / 2 - probeSide / 2);
        std::free(geometry);
        xcb_get_image_reply_t *image =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y),
                                              probeSide, probeSide, ~0u),
                                nullptr);
        if (!image)
            return false;
        const uint8_t *data = xcb_get_image_data(image);
        const bool drawn = std::any_of(data, data + xcb_get_image_data_length(image), [](uint8_t b) { return b; });
        std::free(image);
        return drawn;
    }

private:
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
};

// Runs the program once; the times to its window's map and first paint, or false.
bool timeProgram(WindowWatch &watch, const QString &display, double *mapMs, double *paintMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    watch.discardEvents();

    QElapsedTimer clock;
    clock.start();
    program.start(RUVI_PATH, QStringList());
    const xcb_window_t window = watch.waitForMap(clock, timeoutMs);
    *mapMs = clock.nsecsElapsed() / 1e6;
    bool drawn = false;
    while (window && !(drawn = watch.painted(window)) && clock.elapsed() < timeoutMs)
        QThread::usleep(200);
    *paintMs = clock.nsecsElapsed() / 1e6;

    program.kill();
    program.waitForFinished();
    return drawn;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    BenchRig::preferOffscreen();
    QApplication app(argc, argv);
    {
        Main window;
        QEventLoop loop;
        FirstPaint firstPaint(loop);
        window.installEventFilter(&firstPaint);
        window.show();
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (!firstPaint.seen) {
            std::fprintf(stderr, "the window was not painted within %d ms\n", timeoutMs);
            return 1;
        }
        BenchRig::report("startup_inprocess_ms", clock.nsecsElapsed() / 1e6, "ms");
    }

    XServer server;
    WindowWatch watch;
    if (!server.start() || !watch.open(server.name())) {
        // The program's own start-up is this benchmark's figure: without it, it failed.
        std::fprintf(stderr, "no Xvfb at hand: the program's own start-up was not measured\n");
        return 1;
    }
    QVector<double> mapMs;
    QVector<double> paintMs;
    for (int i = 0; i < runs; ++i) {
        double map = 0;
        double paint = 0;
        if (!timeProgram(watch, server.name(), &map, &paint)) {
            std::fprintf(stderr, "run %d: the program's window was not shown within %d ms\n", i + 1, timeoutMs);
            return 1;
        }
        mapMs.append(map);
        paintMs.append(paint);
    }
    BenchRig::reportSpread("startup", paintMs, "ms");
    BenchRig::reportSpread("startup_map", mapMs, "ms");
    return 0;
}
