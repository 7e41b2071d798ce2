// The line file: what the overview saves reads back the same, and a line it cannot use is
// named by its number, never half taken.
#include "line/linefile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void unwritableKeepsTheFile();
};

void TestLineFile::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.line");
    const LineFile::Line line{"/dev/serial/by-id/usb-FTDI_A-if00-port0",
                              {{1, {}, 0, 0}, {5, {}, 1, 2}, {247, {}, 4, 5}}};
    QString error;
    QVERIFY2(LineFile::write(path, line, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("# RUVI line: the port, then one transmitter a line\n"
                                        "port=/dev/serial/by-id/usb-FTDI_A-if00-port0\n"
                                        "id=1,baud=9600,frame=N81\n"
                                        "id=5,baud=19200,frame=E81\n"
                                        "id=247,baud=115200,frame=O82\n"));
    const auto back = LineFile::read(path, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->portName, line.portName);
    QCOMPARE(back->devices.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(back->devices.at(i).id, line.devices.at(i).id);
        QCOMPARE(back->devices.at(i).baudRateIndex, line.devices.at(i).baudRateIndex);
        QCOMPARE(back->devices.at(i).dataFrameIndex, line.devices.at(i).dataFrameIndex);
    }
}

void TestLineFile::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("id out of range") << "port=/dev/x\n\nid=248\n"
                                     << "line 3: --device id";
    QTest::newRow("unknown key") << "# c\nid=1,parity=E\n"
                                 << "line 2: --device: unknown key";
    QTest::newRow("two ports") << "port=/dev/a\nport=/dev/b\n"
                               << "line 2: a second port";
    QTest::newRow("one device twice") << "id=4\nid=4,frame=E81\n"
                                      << "id 4 at 9600 baud is given twice";
    QTest::newRow("not key=value") << "hello\n"
                                   << "line 1: --device: \"hello\" is not KEY=VALUE";
}

void TestLineFile::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!LineFile::parse(text, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
}

void TestLineFile::unwritableKeepsTheFile()
{
    QString error;
    QVERIFY(!LineFile::write("/proc/ruvi-no/a.line", {}, &error));
    QVERIFY2(error.startsWith("/proc/ruvi-no/a.line: "), qPrintable(error));
    QVERIFY(!LineFile::read("/proc/ruvi-no/a.line", &error));
}

QTEST_GUILESS_MAIN(TestLineFile)
#include "tst_linefile.moc"
