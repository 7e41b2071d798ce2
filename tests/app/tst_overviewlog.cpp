// The line overview's Log to folder... against simulated transmitters: a record file per
// transmitter with the header and rows ruvi-cli log --csv writes for the same devices, and a
// window killed while it logs leaves every row it wrote whole. The window runs in a child
// process of this test, so that it can be killed.
#include "clirig.h"
#include "lineoverview.h"
#include "quicksim.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

constexpr int waitMs = 60000;
constexpr char childFlag[] = "--overview-child";

// Two transmitters at two line settings.
QVector<DeviceConfig> devices()
{
    return {CliRig::device("id=1,serial=LOG-1"), CliRig::device("id=5,baud=19200,frame=E81,serial=LOG-5")};
}

int rows(const QString &path)
{
    return std::max(0, int(CliRig::fileLines(path).size()) - 3);
}

bool rowsInEach(const QString &folder, int least)
{
    const QMultiMap<int, QString> files = CliRig::recordFiles(folder);
    return files.size() == devices().size() &&
           std::all_of(files.cbegin(), files.cend(), [least](const QString &path) { return rows(path) >= least; });
}

// A row's form with its values masked: "T,#,#,..." for "2026-01-01T12:00:00.000+01:00,23.5,...".
QString form(const QString &row)
{
    static const QRegularExpression time(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}([+-]\d\d:\d\d|Z)(?=,))");
    static const QRegularExpression number(R"((?<=,)-?\d+(\.\d+)?(e[+-]?\d+)?(?=,|$))");
    return QString(row).replace(time, "T").replace(number, "#");
}

// The window of the child: the overview of the line on port, logging to folder.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    LineOverview overview;
    LineFile::Line line{QString::fromLocal8Bit(argv[2]), {}};
    for (const DeviceConfig &d : devices())
        line.devices << ConnectInfo{d.id, {}, d.baud == 9600 ? 0 : 1, d.frame};
    overview.watch(line);
    overview.setFolderQuery([&](QWidget *) { return QString::fromLocal8Bit(argv[3]); });
    overview.start();
    overview.findChild<QPushButton *>("overviewLog")->click();
    return app.exec();
}

} // namespace

class TestOverviewLog : public QObject
{
    Q_OBJECT

private slots:
    void filesAsRuviCliWritesThem();
};

void TestOverviewLog::filesAsRuviCliWritesThem()
{
    Simulator sim(devices(), QuickSim::options());
    QVERIFY(sim.start());
    QTemporaryDir dir;
    const QString window = dir.filePath("window");
    const QString cli = dir.filePath("cli");

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {childFlag, sim.portPath(), window});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(rowsInEach(window, 3), waitMs);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    const QMultiMap<int, QString> written = CliRig::recordFiles(window);

    CliRig::Running log;
    QStringList arguments{"log", "--port", sim.portPath(), "--csv", cli, "--interval", "0.2"};
    for (const DeviceConfig &d : devices())
        arguments << "--device" << QString("id=%1,baud=%2,frame=%3").arg(d.id).arg(d.baud).arg(frameNames.at(d.frame));
    QVERIFY(log.start(arguments));
    QTRY_VERIFY_WITH_TIMEOUT(rowsInEach(cli, 2), waitMs);
    QVERIFY(log.stop(SIGTERM));
    const QMultiMap<int, QString> logged = CliRig::recordFiles(cli);

    for (const int id : written.uniqueKeys()) {
        QFile file(written.value(id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Every row ends where it should: the kill cut none.
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(written.value(id)));
        const QStringList window = CliRig::fileLines(written.value(id));
        const QStringList cli = CliRig::fileLines(logged.value(id));
        QCOMPARE(window.mid(0, 3), cli.mid(0, 3));
        QCOMPARE(window.at(0), QString("Device ID,%1").arg(id));
        const QString rowForm = form(cli.at(3));
        QVERIFY2(rowForm.startsWith("T,#,"), qPrintable(cli.at(3)));
        for (const QString &row : window.mid(3))
            QCOMPARE(form(row), rowForm);
    }
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestOverviewLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overviewlog.moc"
