// Exit while connected ends the process promptly, whatever the polling worker is doing.
#include "simulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <chrono>

class TestExit : public QObject
{
    Q_OBJECT

private slots:
    void exitEndsTheProcess_data();
    void exitEndsTheProcess();
};

void TestExit::exitEndsTheProcess_data()
{
    QTest::addColumn<int>("afterMs");
    // Polling pauses a second between polls: in the pause, and at moments within a poll.
    for (int ms : {0, 30, 250, 700, 1100})
        QTest::addRow("%d ms into polling", ms) << ms;
}

void TestExit::exitEndsTheProcess()
{
    QFETCH(int, afterMs);
    DeviceConfig device;
    device.type = 3;
    device.mode = 2;
    SimulatorOptions options;
    Simulator sim({device}, options);
    QVERIFY(sim.start());
    QProcess program;
    program.start(RUVI_EXITPROBE, {sim.portPath(), QString::number(afterMs)});
    QVERIFY(program.waitForStarted(10000));
    // "exit T": the moment Exit was chosen, on the steady clock all processes share.
    QElapsedTimer waiting;
    waiting.start();
    while (!program.canReadLine() && program.state() == QProcess::Running && waiting.elapsed() < 30000)
        program.waitForReadyRead(100);
    const QList<QByteArray> line = program.readLine().trimmed().split(' ');
    QCOMPARE(line.value(0), QByteArray("exit"));
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(10000));
    const qint64 endedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const double exitMs = (endedNs - line.value(1).toLongLong()) / 1e6;
    // A coarse bound: ten times what Exit may take.
    QVERIFY2(exitMs < 3000, qPrintable(QString::number(exitMs)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestExit)
#include "tst_exit.moc"
