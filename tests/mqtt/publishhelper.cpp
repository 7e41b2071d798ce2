// A program that publishes through Mqtt::Publisher, for the tests that need the publisher in a
// process of its own (killed, restarted, its output read):
//   ruvi-mqtt-helper --port N --queue DIR --serial S [--first K] [--count N] [--interval-ms MS]
//                    [--user U] [--password-file F] [--ca FILE] [--queue-limit N] [--quit-when-sent]
// publishes the info of S and readings K, K+1, ... (the quantity "n" holds the number), and
// reading N for each line "N" on its standard input, and prints "connected", "disconnected: REASON", "problem: TEXT"
// and "queue: HELD DROPPED" lines. With --quit-when-sent it stops once all N readings have been acknowledged; otherwise
// it runs until killed or SIGTERM.
#include "credentials.h"
#include "numberedreading.h"
#include "publisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int stopPipe[2];

void print(const QString &line)
{
    std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    QCommandLineParser parser;
    const QCommandLineOption port("port", {}, "n"), queue("queue", {}, "dir"), serial("serial", {}, "s"),
        first("first", {}, "k", "0"), count("count", {}, "n", "0"), interval("interval-ms", {}, "ms", "100"),
        user("user", {}, "u"), passwordFile("password-file", {}, "f"), ca("ca", {}, "file"),
        limit("queue-limit", {}, "n", "10000"), quitWhenSent("quit-when-sent");
    parser.addOptions({port, queue, serial, first, count, interval, user, passwordFile, ca, limit, quitWhenSent});
    parser.process(app);

    Mqtt::PublisherOptions options;
    options.host = "127.0.0.1";
    options.port = parser.value(port).toInt();
    options.queueDirectory = parser.value(queue);
    options.queueLimit = parser.value(limit).toInt();
    options.reconnectMinMs = 100;
    options.reconnectMaxMs = 500;
    options.username = parser.value(user);
    options.caFile = parser.value(ca);
    QString error;
    if (parser.isSet(passwordFile)) {
        const auto password = Mqtt::passwordFromFile(parser.value(passwordFile), &error);
        if (!password) {
            print("error: " + error);
            return 2;
        }
        options.password = *password;
    } else if (const auto password = Mqtt::passwordFromEnvironment(&error)) {
        options.password = *password;
    }

    Mqtt::Publisher publisher(options);
    QObject::connect(&publisher, &Mqtt::Publisher::connectionChanged, [](const QString &, bool up, const QString &why) {
        print(up ? QString("connected") : "disconnected: " + why);
    });
    QObject::connect(&publisher, &Mqtt::Publisher::problem,
                     [](const QString &, const QString &message) { print("problem: " + message); });
    const int total = parser.value(count).toInt();
    int sent = 0;
    QObject::connect(&publisher, &Mqtt::Publisher::queueChanged, [&](const QString &, int held, qint64 dropped) {
        print(QString("queue: %1 %2").arg(held).arg(dropped));
        if (parser.isSet(quitWhenSent) && sent == total && held == 0)
            app.quit();
    });
    if (!publisher.start(&error)) {
        print("error: " + error);
        return 2;
    }
    const QString name = parser.value(serial);
    publisher.publishInfo(NumberedReading::info(name));

    const auto publish = [&](int n) { publisher.publishReading(NumberedReading::make(name, n)); };
    QTimer timer;
    const int start = parser.value(first).toInt();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (sent == total)
            timer.stop();
        else
            publish(start + sent++);
    });
    if (total > 0)
        timer.start(parser.value(interval).toInt());
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        typed.append(buffer, int(n));
        for (int end = typed.indexOf('\n'); end >= 0; end = typed.indexOf('\n')) {
            publish(typed.left(end).toInt());
            typed.remove(0, end + 1);
        }
    });

    // SIGTERM ends it cleanly, as the logger will.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe);
    std::signal(SIGTERM, [](int) { [[maybe_unused]] auto n = ::write(stopPipe[1], "x", 1); });
    QSocketNotifier stopNotifier(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    const int status = app.exec();
    publisher.stop();
    print("stopped");
    return status;
}
