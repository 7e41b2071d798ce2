#include "commandline.h"

#include <QtTest>

// The program's command line, parsed before any window: what it asks for, and what it refuses.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

namespace {

using Request = CommandLine::Request;

} // namespace

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's path
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("connect"); // Run: "id port baud-index frame-index", or empty
    QTest::addColumn<QString>("message"); // a text the message holds

    QTest::newRow("nothing") << QStringList{} << int(Request::Run) << ""
                             << "";
    QTest::newRow("a port: the factory's line settings")
        << QStringList{"--port", "/dev/ttyUSB0"} << int(Request::Run) << "1 /dev/ttyUSB0 0 0"
        << "";
    QTest::newRow("every line setting") << QStringList{"--port", "/tmp/rs485", "--id",    "7",
                                                       "--baud", "19200",      "--frame", "E81"}
                                        << int(Request::Run) << "7 /tmp/rs485 1 2"
                                        << "";
    QTest::newRow("frame by index, = form")
        << QStringList{"--port=/dev/ttyS1", "--frame=5", "--baud=115200"} << int(Request::Run) << "1 /dev/ttyS1 4 5"
        << "";
    QTest::newRow("the toolkit's own options pass")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--port", "/dev/x"}
        << int(Request::Run) << "1 /dev/x 0 0"
        << "";

    QTest::newRow("--help") << QStringList{"--help"} << int(Request::Help) << ""
                            << "--port <LINE>";
    QTest::newRow("-h") << QStringList{"-h"} << int(Request::Help) << ""
                        << "Usage: ruvi [options]";
    QTest::newRow("--help wins over the rest") << QStringList{"--port", "/dev/x", "--help"} << int(Request::Help) << ""
                                               << "--frame <F>";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << int(Request::Help) << ""
                                << "-platform";
    QTest::newRow("--version") << QStringList{"--version"} << int(Request::Version) << ""
                               << "ruvi 3.0.1\n";

    QTest::newRow("an unknown option") << QStringList{"--bogus"} << int(Request::Fail) << ""
                                       << "Unknown option 'bogus'";
    QTest::newRow("a port without its path") << QStringList{"--port"} << int(Request::Fail) << ""
                                             << "Missing value after '--port'";
    QTest::newRow("an empty port") << QStringList{"--port="} << int(Request::Fail) << ""
                                   << "--port: \"\" names no line: use a serial port";
    QTest::newRow("a network line") << QStringList{"--port", "tcp://[::1]:4001", "--id", "9"} << int(Request::Run)
                                    << "9 tcp://[::1]:4001 0 0"
                                    << "";
    QTest::newRow("a malformed network line") << QStringList{"--port", "tcp://gw"} << int(Request::Fail) << ""
                                              << "--port: \"tcp://gw\" has no port";
    QTest::newRow("ID 0") << QStringList{"--port", "/dev/x", "--id", "0"} << int(Request::Fail) << ""
                          << "--id: \"0\" is not a device ID from 1 to 247";
    QTest::newRow("ID with a sign") << QStringList{"--port", "/dev/x", "--id", "+7"} << int(Request::Fail) << ""
                                    << "--id: \"+7\"";
    QTest::newRow("a baud rate not offered")
        << QStringList{"--port", "/dev/x", "--baud", "4800"} << int(Request::Fail) << ""
        << "--baud: \"4800\" is not one of 9600, 19200";
    QTest::newRow("a data frame not offered")
        << QStringList{"--port", "/dev/x", "--frame", "N71"} << int(Request::Fail) << ""
        << "--frame: \"N71\" is not one of N81";
    QTest::newRow("a line setting without a port") << QStringList{"--baud", "19200"} << int(Request::Fail) << ""
                                                   << "need --port";
    QTest::newRow("an argument") << QStringList{"record.csv"} << int(Request::Fail) << ""
                                 << "\"record.csv\"";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, connect);
    QFETCH(QString, message);
    const Request request = CommandLine::parse(QStringList{"/usr/bin/ruvi"} + arguments);
    QCOMPARE(int(request.action), action);
    QVERIFY2(request.message.contains(message), qPrintable(request.message));
    QCOMPARE(request.connect.has_value(), !connect.isEmpty());
    if (request.connect)
        QCOMPARE(QString("%1 %2 %3 %4")
                     .arg(request.connect->id)
                     .arg(request.connect->portName)
                     .arg(request.connect->baudRateIndex)
                     .arg(request.connect->dataFrameIndex),
                 connect);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
