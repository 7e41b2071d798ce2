// Exit while connected, to the end of the process: the program as main() builds it
// (ruvi-exitprobe) connected to the simulated transmitter in this process, with the worker's own
// waits; Exit at random moments of the polling cycle. The time runs from the moment Exit is
// chosen, which the program prints on the steady clock all processes share, until this process
// sees it ended.
#include "bench_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr int runs = 12;
// Spread over more than a polling cycle (two reads and a one-second pause).
constexpr int largestDelayMs = 1500;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BenchRig::SimulatedLine line;
    if (!line.start())
        return 1;
    std::mt19937 random(12);
    std::uniform_int_distribution<int> delay(0, largestDelayMs);
    QVector<double> exitMs;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains("QT_QPA_PLATFORM"))
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(RUVI_EXITPROBE, {line.info().portName, QString::number(delay(random))});
        QElapsedTimer waiting;
        waiting.start();
        while (!program.canReadLine() && program.state() != QProcess::NotRunning && waiting.elapsed() < 30000)
            program.waitForReadyRead(100);
        const QList<QByteArray> said = program.readLine().trimmed().split(' ');
        if (said.value(0) != "exit") {
            std::fprintf(stderr, "the program did not connect: %s\n", program.readAllStandardError().constData());
            return 1;
        }
        if (program.state() != QProcess::NotRunning && !program.waitForFinished(10000)) {
            std::fprintf(stderr, "the program did not end\n");
            return 1;
        }
        exitMs << (steadyNs() - said.value(1).toLongLong()) / 1e6;
    }
    BenchRig::reportSpread("exit", exitMs, "ms");
    return 0;
}
