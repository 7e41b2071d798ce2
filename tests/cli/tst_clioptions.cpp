// The parsers of the command line's device, line and broker options.
#include "clioptions.h"
#include "commalocale.h"
#include "model/constant.h"

#include <QtTest>

using namespace CliOptions;

class TestCliOptions : public QObject
{
    Q_OBJECT

private slots:
    void id_data();
    void id();
    void baudRate_data();
    void baudRate();
    void frame_data();
    void frame();
    void frameNames();
    void device_data();
    void device();
    void devices_data();
    void devices();
    void scanLists_data();
    void scanLists();
    void count_data();
    void count();
    void interval_data();
    void interval();
    void intervalUnderCommaLocale();
    void broker_data();
    void broker();
    void topicPrefix();
    void rotation_data();
    void rotation();
    void optionalValue_data();
    void optionalValue();
};

// An expected value of -1 stands for "refused", with a message naming the option.
void TestCliOptions::id_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("247") << "247" << 247;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("0 is the broadcast address") << "0" << -1;
    QTest::newRow("248") << "248" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("sign") << "+5" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("space") << "5 " << -1;
    QTest::newRow("hexadecimal") << "0x05" << -1;
    QTest::newRow("fraction") << "1.0" << -1;
    QTest::newRow("huge") << "99999999999999999999" << -1;
}

void TestCliOptions::id()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QString error;
    const auto id = parseId(text, &error);
    QCOMPARE(id.value_or(-1), expected);
    if (!id)
        QVERIFY2(error.startsWith("--id: \"" + text + "\""), qPrintable(error));
}

void TestCliOptions::baudRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    for (int i = 0; i < Constant::baudRate.size(); ++i)
        QTest::addRow("%d", Constant::baudRate.at(i)) << QString::number(Constant::baudRate.at(i)) << i;
    QTest::newRow("4800 is not on the line") << "4800" << -1;
    QTest::newRow("230400") << "230400" << -1;
    QTest::newRow("fraction") << "9600.0" << -1;
    QTest::newRow("unit") << "19200baud" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCliOptions::baudRate()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QString error;
    const auto index = parseBaudRate(text, &error);
    QCOMPARE(index.value_or(-1), expected);
    if (!index)
        QVERIFY2(error.startsWith("--baud:") && error.contains("9600, 19200, 38400, 57600, 115200"), qPrintable(error));
}

void TestCliOptions::frame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("N81") << "N81" << 0;
    QTest::newRow("N82") << "N82" << 1;
    QTest::newRow("E81") << "E81" << 2;
    QTest::newRow("E82") << "E82" << 3;
    QTest::newRow("O81") << "O81" << 4;
    QTest::newRow("O82") << "O82" << 5;
    QTest::newRow("lower case") << "e82" << 3;
    QTest::newRow("index 0") << "0" << 0;
    QTest::newRow("index 5") << "5" << 5;
    QTest::newRow("index 6") << "6" << -1;
    QTest::newRow("7 data bits") << "N71" << -1;
    QTest::newRow("mark parity") << "M81" << -1;
    QTest::newRow("short") << "E8" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCliOptions::frame()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QString error;
    const auto index = parseFrame(text, &error);
    QCOMPARE(index.value_or(-1), expected);
    if (!index)
        QVERIFY2(error.startsWith("--frame:") && error.contains("N81, N82, E81, E82, O81, O82"), qPrintable(error));
}

void TestCliOptions::frameNames()
{
    // The names follow the line tables: parity from Constant::parity, two stop bits for odd indexes.
    QStringList names;
    for (int i = 0; i < Constant::parity.size(); ++i)
        names << frameName(i);
    QCOMPARE(names, (QStringList{"N81", "N82", "E81", "E82", "O81", "O82"}));
    QCOMPARE(frameName(-1), QString());
    QCOMPARE(frameName(Constant::parity.size()), QString());
}

void TestCliOptions::device_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "id baudIndex frameIndex", or the word the message must hold
    QTest::addColumn<bool>("good");
    QTest::newRow("id only: 9600 N81") << "id=5"
                                       << "5 0 0" << true;
    QTest::newRow("all keys") << "id=12,baud=38400,frame=E82"
                              << "12 2 3" << true;
    QTest::newRow("any order, spaces, frame index") << "frame=5, baud=115200 ,id=247"
                                                    << "247 4 5" << true;
    QTest::newRow("no id") << "baud=9600"
                           << "no id" << false;
    QTest::newRow("empty") << ""
                           << "KEY=VALUE" << false;
    QTest::newRow("key without value") << "id"
                                       << "KEY=VALUE" << false;
    QTest::newRow("empty pair") << "id=5,,baud=9600"
                                << "KEY=VALUE" << false;
    QTest::newRow("key twice") << "id=5,id=6"
                               << "twice" << false;
    QTest::newRow("unknown key") << "id=5,parity=E"
                                 << "parity" << false;
    QTest::newRow("bad id") << "id=0"
                            << "--device id:" << false;
    QTest::newRow("bad baud rate") << "id=5,baud=4800"
                                   << "--device baud:" << false;
    QTest::newRow("bad frame") << "id=5,frame=Z81"
                               << "--device frame:" << false;
}

void TestCliOptions::device()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, good);
    QString error;
    const auto device = parseDevice(text, &error);
    QCOMPARE(device.has_value(), good);
    if (good)
        QCOMPARE(QString("%1 %2 %3").arg(device->id).arg(device->baudRateIndex).arg(device->dataFrameIndex), expected);
    else
        QVERIFY2(error.contains(expected) && error.startsWith("--device"), qPrintable(error));
}

void TestCliOptions::devices_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("count"); // -1: refused
    QTest::newRow("three on one line") << QStringList{"id=1", "id=5,baud=19200,frame=E81", "id=12,baud=38400"} << 3;
    QTest::newRow("same id at other baud rates") << QStringList{"id=3", "id=3,baud=19200"} << 2;
    QTest::newRow("same id and baud rate") << QStringList{"id=3,frame=N81", "id=3,frame=E81"} << -1;
    QTest::newRow("one bad among good") << QStringList{"id=1", "id=300"} << -1;
    QTest::newRow("none") << QStringList{} << 0;
}

void TestCliOptions::devices()
{
    QFETCH(QStringList, texts);
    QFETCH(int, count);
    QString error;
    const auto devices = parseDevices(texts, &error);
    QCOMPARE(devices ? devices->size() : -1, count);
    QCOMPARE(error.isEmpty(), devices.has_value());
}

// --ids, --baud and --frame of a scan, each as the text of what it gives ("1-247", "9600 19200",
// "N E"); empty: refused, with a message that names the option.
void TestCliOptions::scanLists_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ids range") << "--ids"
                               << "3-20"
                               << "3-20";
    QTest::newRow("ids whole") << "--ids"
                               << "1-247"
                               << "1-247";
    QTest::newRow("ids one") << "--ids"
                             << "17"
                             << "17-17";
    QTest::newRow("ids reversed") << "--ids"
                                  << "20-3"
                                  << "";
    QTest::newRow("ids 0") << "--ids"
                           << "0-5"
                           << "";
    QTest::newRow("ids 248") << "--ids"
                             << "5-248"
                             << "";
    QTest::newRow("ids open end") << "--ids"
                                  << "5-"
                                  << "";
    QTest::newRow("ids three parts") << "--ids"
                                     << "1-2-3"
                                     << "";
    QTest::newRow("ids negative") << "--ids"
                                  << "-5"
                                  << "";
    QTest::newRow("bauds in the order given") << "--baud"
                                              << "38400,9600"
                                              << "38400 9600";
    QTest::newRow("bauds twice once") << "--baud"
                                      << "9600,9600"
                                      << "9600";
    QTest::newRow("bauds spaces") << "--baud"
                                  << "9600, 19200"
                                  << "9600 19200";
    QTest::newRow("bauds one bad") << "--baud"
                                   << "9600,4800"
                                   << "";
    QTest::newRow("bauds empty item") << "--baud"
                                      << "9600,"
                                      << "";
    QTest::newRow("frames to parities") << "--frame"
                                        << "E81,N81"
                                        << "E N";
    QTest::newRow("frames stop bits do not count") << "--frame"
                                                   << "O82,O81,1"
                                                   << "O N";
    QTest::newRow("frames one bad") << "--frame"
                                    << "N81,X81"
                                    << "";
    QTest::newRow("frames empty") << "--frame"
                                  << ""
                                  << "";
}

void TestCliOptions::scanLists()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString error;
    QString got;
    if (option == "--ids") {
        if (const auto range = parseIdRange(text, &error))
            got = QString("%1-%2").arg(range->first).arg(range->second);
    } else if (option == "--baud") {
        if (const auto rates = parseBaudRates(text, &error))
            for (const int rate : *rates)
                got += (got.isEmpty() ? "" : " ") + QString::number(rate);
    } else if (const auto parities = parseParities(text, &error)) {
        for (const QSerialPort::Parity parity : *parities)
            got += QString(got.isEmpty() ? "" : " ") + (parity == QSerialPort::EvenParity  ? 'E'
                                                        : parity == QSerialPort::OddParity ? 'O'
                                                                                           : 'N');
    }
    QCOMPARE(got, expected);
    if (expected.isEmpty())
        QVERIFY2(error.startsWith(option + ":"), qPrintable(error));
}

void TestCliOptions::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("largest") << "1000000000" << 1000000000;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("over the largest") << "1000000001" << -1;
    QTest::newRow("negative") << "-3" << -1;
    QTest::newRow("fraction") << "2.5" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCliOptions::count()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QString error;
    const auto count = parseCount(text, &error);
    QCOMPARE(count.value_or(-1), expected);
    if (!count)
        QVERIFY2(error.startsWith("--count:"), qPrintable(error));
}

void TestCliOptions::interval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("whole seconds") << "2" << 2000;
    QTest::newRow("fraction") << "0.5" << 500;
    QTest::newRow("as fast as the line allows") << "0" << 0;
    QTest::newRow("a day") << "86400" << 86400000;
    QTest::newRow("rounded to milliseconds") << "0.0015" << 2;
    QTest::newRow("spaces around") << " 1.25 " << 1250;
    QTest::newRow("comma") << "0,5" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("over a day") << "86400.5" << -1;
    QTest::newRow("not a number") << "nan" << -1;
    QTest::newRow("infinite") << "inf" << -1;
    QTest::newRow("unit") << "5s" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCliOptions::interval()
{
    QFETCH(QString, text);
    QFETCH(int, expectedMs);
    QString error;
    const auto ms = parseInterval(text, &error);
    QCOMPARE(ms.value_or(-1), expectedMs);
    if (!ms)
        QVERIFY2(error.startsWith("--interval:"), qPrintable(error));
}

void TestCliOptions::intervalUnderCommaLocale()
{
    CommaLocale locale;
    QString error;
    QVERIFY2(locale.apply(&error), qPrintable(error));
    QCOMPARE(parseInterval("0.5", &error).value_or(-1), 500);
    QVERIFY(!parseInterval("0,5", &error));
}

void TestCliOptions::broker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");     // 0: none given
    QTest::newRow("host") << "localhost"
                          << "localhost" << 0;
    QTest::newRow("host and port") << "broker.plant:1884"
                                   << "broker.plant" << 1884;
    QTest::newRow("IPv4 and port 1") << "10.0.0.5:1"
                                     << "10.0.0.5" << 1;
    QTest::newRow("IPv6 in brackets") << "[::1]:8883"
                                      << "::1" << 8883;
    QTest::newRow("IPv6 without port") << "[fe80::1]"
                                       << "fe80::1" << 0;
    QTest::newRow("no host") << ":1883"
                             << "" << 0;
    QTest::newRow("colon, no port") << "broker:"
                                    << "" << 0;
    QTest::newRow("port 0") << "broker:0"
                            << "" << 0;
    QTest::newRow("port 65536") << "broker:65536"
                                << "" << 0;
    QTest::newRow("port not a number") << "broker:mqtt"
                                       << "" << 0;
    QTest::newRow("IPv6 without brackets") << "::1"
                                           << "" << 0;
    QTest::newRow("bracket not closed") << "[::1:1883"
                                        << "" << 0;
    QTest::newRow("junk after bracket") << "[::1]1883"
                                        << "" << 0;
    QTest::newRow("empty brackets") << "[]:1883"
                                    << "" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestCliOptions::broker()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString error;
    const auto address = parseBroker(text, &error);
    QCOMPARE(address.has_value(), !host.isEmpty());
    if (address) {
        QCOMPARE(address->host, host);
        QCOMPARE(address->port.value_or(0), port);
    } else {
        QVERIFY2(error.startsWith("--mqtt: \"" + text + "\""), qPrintable(error));
    }
}

void TestCliOptions::topicPrefix()
{
    QString error;
    QCOMPARE(parseTopicPrefix("plant/hall2", &error).value_or(QString()), QString("plant/hall2"));
    QVERIFY(!parseTopicPrefix("plant/#", &error));
    QVERIFY2(error.startsWith("--topic:") && error.contains("wildcard"), qPrintable(error));
}

void TestCliOptions::rotation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("daily");
    QTest::addColumn<qint64>("bytes"); // -1: refused
    QTest::newRow("daily") << "daily" << true << qint64(0);
    QTest::newRow("bytes") << "5000" << false << qint64(5000);
    QTest::newRow("kibibytes") << "500k" << false << qint64(500 * 1024);
    QTest::newRow("mebibytes") << "10M" << false << qint64(10 << 20);
    QTest::newRow("gibibytes") << "2G" << false << (qint64(2) << 30);
    QTest::newRow("smallest") << "1k" << false << qint64(1024);
    QTest::newRow("below a kibibyte") << "1023" << false << qint64(-1);
    QTest::newRow("above 1024G") << "1025G" << false << qint64(-1);
    QTest::newRow("unknown suffix") << "10T" << false << qint64(-1);
    QTest::newRow("fraction") << "1.5M" << false << qint64(-1);
    QTest::newRow("negative") << "-1k" << false << qint64(-1);
    QTest::newRow("Daily in capitals") << "Daily" << false << qint64(-1);
    QTest::newRow("empty") << "" << false << qint64(-1);
}

void TestCliOptions::rotation()
{
    QFETCH(QString, text);
    QFETCH(bool, daily);
    QFETCH(qint64, bytes);
    QString error;
    const auto rotation = CliOptions::parseRotation(text, &error);
    QCOMPARE(rotation.has_value(), bytes >= 0);
    if (!rotation) {
        QVERIFY2(error.startsWith("--rotate: "), qPrintable(error));
        return;
    }
    QCOMPARE(rotation->daily, daily);
    QCOMPARE(rotation->maxBytes, bytes);
}

void TestCliOptions::optionalValue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("value given") << QStringList{"--ha-discovery", "ha", "--port", "p"}
                                 << QStringList{"--ha-discovery=ha", "--port", "p"};
    QTest::newRow("left out before an option") << QStringList{"--ha-discovery", "--port", "p"}
                                               << QStringList{"--ha-discovery=homeassistant", "--port", "p"};
    QTest::newRow("left out at the end") << QStringList{"--port", "p", "--ha-discovery"}
                                         << QStringList{"--port", "p", "--ha-discovery=homeassistant"};
    QTest::newRow("with =") << QStringList{"--ha-discovery=x"} << QStringList{"--ha-discovery=x"};
    QTest::newRow("absent") << QStringList{"--port", "p"} << QStringList{"--port", "p"};
}

void TestCliOptions::optionalValue()
{
    QFETCH(QStringList, arguments);
    QTEST(CliOptions::withOptionalValue(arguments, "ha-discovery", "homeassistant"), "expected");
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
