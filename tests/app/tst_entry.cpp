#include "model/accesscode.h"

#include <QProcess>
#include <QtTest>

// The program as started from the command line.
class TestEntry : public QObject
{
    Q_OBJECT

private slots:
    void malformedAccessCodeStopsBeforeAnyWindow_data();
    void malformedAccessCodeStopsBeforeAnyWindow();
    void commandLineWithoutDisplay_data();
    void commandLineWithoutDisplay();
};

void TestEntry::malformedAccessCodeStopsBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("word") << "secret";
    QTest::newRow("above 16 bits") << "0x1FFFF";
    QTest::newRow("negative") << "-1";
}

void TestEntry::malformedAccessCodeStopsBeforeAnyWindow()
{
    QFETCH(QString, code);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(AccessCode::environmentVariable, code);
    // No platform at all: the program must end before it needs one.
    environment.insert("QT_QPA_PLATFORM", "none");
    program.setProcessEnvironment(environment);
    program.start(RUVI_PROGRAM, QStringList());
    QVERIFY(program.waitForFinished(10000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.contains(AccessCode::environmentVariable), qPrintable(error));
    QVERIFY2(!error.contains(code), qPrintable(error));
}

void TestEntry::commandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a text standard output holds
    QTest::addColumn<QString>("err"); // a text standard error holds
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--port <LINE>"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "ruvi 3.0.1"
                               << "";
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << ""
                                       << "ruvi: Unknown option 'bogus'.\nruvi --help lists the options.";
    QTest::newRow("a bad value") << QStringList{"--port", "/dev/ttyUSB0", "--frame", "X"} << 2 << ""
                                 << "ruvi: --frame: \"X\" is not one of";
}

// No platform at all: --help, --version and a refused command line end before one is needed.
void TestEntry::commandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "none");
    environment.remove("DISPLAY");
    program.setProcessEnvironment(environment);
    program.start(RUVI_PROGRAM, arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(output.contains(out), qPrintable(output));
    QVERIFY2(error.contains(err), qPrintable(error));
    QCOMPARE(output.isEmpty(), out.isEmpty());
}

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
