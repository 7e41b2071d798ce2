#include "accesscode.h"

#include <QProcess>
#include <QtTest>

// The program as started from the command line.
class TestEntry : public QObject
{
    Q_OBJECT

private slots:
    void malformedAccessCodeStopsBeforeAnyWindow_data();
    void malformedAccessCodeStopsBeforeAnyWindow();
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

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
