// ruvi-cli whose output is lost: standard output on a full device or a pipe whose reader went
// away, standard error on a full device. A command must not end as a success then, and one that
// runs on (read, scan) must end at once and let go of the port; log, whose output is its files,
// goes on and says so once.
#include "clirig.h"

#include <QDir>
#include <QtTest>
#include <csignal>

using namespace CliRig;

namespace {

constexpr int waitMs = 30000;

enum class Sink { FullOut, FullErr, ClosedPipe };

} // namespace

Q_DECLARE_METATYPE(Sink)

class TestCliOutput : public QObject
{
    Q_OBJECT

private slots:
    void lostOutputFails_data();
    void lostOutputFails();
    void logGoesOnWithoutStandardOutput();
};

void TestCliOutput::lostOutputFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Sink>("sink");
    const QStringList read{"read", "--id", "1", "--interval", "0.2"};
    const QStringList info{"info", "--id", "1"};
    // Without --ids the scan goes on for minutes after the first find.
    const QStringList scan{"scan", "--baud", "9600", "--frame", "N81"};
    QTest::newRow("read --count to a full disk") << (read + QStringList{"--count", "2", "--json"}) << Sink::FullOut;
    QTest::newRow("read --csv to a full disk") << (read + QStringList{"--count", "2", "--csv"}) << Sink::FullOut;
    QTest::newRow("info to a full disk") << info << Sink::FullOut;
    QTest::newRow("info --json to a full disk") << (info + QStringList{"--json"}) << Sink::FullOut;
    QTest::newRow("scan to a full disk") << scan << Sink::FullOut;
    QTest::newRow("read to a closed pipe") << read << Sink::ClosedPipe;
    QTest::newRow("scan to a closed pipe") << scan << Sink::ClosedPipe;
    QTest::newRow("scan with messages to a full disk") << (scan + QStringList{"--ids", "1-2"}) << Sink::FullErr;
    QTest::newRow("help to a full disk") << QStringList{"--help"} << Sink::FullOut;
}

void TestCliOutput::lostOutputFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(Sink, sink);
    Line line({CliRig::device("id=1")});
    QVERIFY(line.start());
    if (arguments.first() != "--help")
        arguments << "--port" << line.port();

    QProcess cli;
    QString program = RUVI_CLI_PATH;
    switch (sink) {
    case Sink::FullOut:
        cli.setStandardOutputFile("/dev/full");
        break;
    case Sink::FullErr:
        cli.setStandardErrorFile("/dev/full");
        break;
    case Sink::ClosedPipe:
        // As its user would: the status of ruvi-cli, not of head.
        program = "bash";
        arguments =
            QStringList{"-c", R"("$@" | head -n 1 > /dev/null; exit "${PIPESTATUS[0]}")", "bash", RUVI_CLI_PATH} +
            arguments;
        break;
    }
    cli.start(program, arguments);
    QVERIFY(cli.waitForFinished(waitMs));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    if (sink != Sink::FullErr) {
        const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
        QVERIFY2(err.contains("standard output: "), qPrintable(err));
    }
    // The port is free again: the next command gets it.
    const Run next = CliRig::run({"info", "--port", line.port(), "--id", "1", "--json"});
    QCOMPARE(next.status, 0);
}

void TestCliOutput::logGoesOnWithoutStandardOutput()
{
    Line line({CliRig::device("id=1")});
    QVERIFY(line.start());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess log;
    // Standard output a pipe whose reader has gone; exec keeps the process the log's own.
    log.start("bash", {"-c", R"(exec "$@" > >(exec true))", "bash", RUVI_CLI_PATH, "log", "--port", line.port(),
                       "--device", "id=1", "--interval", "0.2", "--csv", folder.path()});
    QVERIFY(log.waitForStarted());
    QString err;
    const auto rows = [&] {
        const QStringList files = QDir(folder.path()).entryList({"*.csv"}, QDir::Files);
        return files.isEmpty() ? 0 : int(fileLines(folder.filePath(files.first())).size());
    };
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(log.readAllStandardError())).contains("logging goes on"),
                             waitMs);
    const int before = rows();
    QTRY_VERIFY_WITH_TIMEOUT(rows() > before + 2, waitMs);
    ::kill(pid_t(log.processId()), SIGINT);
    QVERIFY(log.waitForFinished(waitMs));
    err += QString::fromLocal8Bit(log.readAllStandardError());
    QCOMPARE(log.exitCode(), 0);
    QCOMPARE(err.count("standard output"), 1);
}

QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_clioutput.moc"
