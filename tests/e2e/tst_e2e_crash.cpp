#include "e2e_rig.h"
#include "journal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

using namespace E2e;

// The real program started from the command line against ruvi-sim, killed while it records; the
// next start offers what it recorded, every complete row, also when the journal ends mid-row.
class TestE2eCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileRecording();
};

namespace {

constexpr int waitMs = 30000;
const char *const deviceLine = "id=7,frame=E81,type=3,mode=0,temp=21.5,rh=40,serial=SN-KILL-7";

// The one journal in folder, or nothing.
QString journalIn(const QString &folder)
{
    const QStringList journals = Journal::listIn(folder);
    return journals.size() == 1 ? journals.first() : QString();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The saved record of the journal in folder, as the next start offers it and the user saves it.
QByteArray recover(const QString &folder, const QString &target, QStringList *boxes)
{
    Main window;
    window.setJournalFolder(folder);
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return target; });
    *boxes = LiveRig::modalsOpenedBy([&] { window.recoverJournals(); }, "Save...");
    return contents(target);
}

} // namespace

void TestE2eCrash::killedWhileRecording()
{
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start({"--device", deviceLine}, &error), qPrintable(error));

    QTemporaryDir data;
    QProcess ruvi;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", data.path());
    ruvi.setProcessEnvironment(environment);
    ruvi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ruvi.start(RUVI_PROGRAM, {"--port", sim.link(), "--id", "7", "--baud", "9600", "--frame", "E81"});
    QVERIFY(ruvi.waitForStarted(waitMs));

    // The connection is made through the usual sequence and rows come into the journal.
    const QString folder = QDir(data.path()).filePath("ruvi/journal");
    QVERIFY(QTest::qWaitFor([&] { return contents(journalIn(folder)).count('\n') >= 1 + 4; }, waitMs));
    ::kill(pid_t(ruvi.processId()), SIGKILL);
    QVERIFY(ruvi.waitForFinished(waitMs));
    QCOMPARE(ruvi.exitStatus(), QProcess::CrashExit);

    const QString journal = journalIn(folder);
    QVERIFY2(QRegularExpression(R"(/\d{8}-\d{6}-id7-SN-KILL-7\.csv$)").match(journal).hasMatch(), qPrintable(journal));
    QByteArray written = contents(journal);
    // A kill lands between two rows or, rarely, inside the write of one.
    written.truncate(written.lastIndexOf('\n') + 1);
    const QList<QByteArray> lines = written.split('\n');
    QVERIFY(lines.size() >= 1 + 4 + 1);
    QCOMPARE(lines.first(), QByteArray("Time,OUT1,OUT2\r"));
    for (int i = 1; i + 1 < lines.size(); ++i)
        QVERIFY2(LiveRig::recordLine("21.50", "40.00").match(lines.at(i) + '\n').hasMatch(), lines.at(i));
    const int rows = lines.size() - 2;

    // The same journal cut mid-row, as by a power cut, in a folder of its own.
    QTemporaryDir cut;
    QVERIFY(QFile::copy(journal, cut.filePath(QFileInfo(journal).fileName())));
    {
        QFile file(cut.filePath(QFileInfo(journal).fileName()));
        QVERIFY(file.resize(written.size() - 10));
    }

    QTemporaryDir saved;
    QStringList boxes;
    QCOMPARE(recover(folder, saved.filePath("whole.csv"), &boxes), written);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QString("Device ID 7, serial SN-KILL-7")), qPrintable(boxes[0]));
    QVERIFY2(boxes[0].contains(QString("\n%1 rows, ").arg(rows)), qPrintable(boxes[0]));
    QVERIFY(Journal::listIn(folder).isEmpty());

    const QByteArray whole = written.left(written.lastIndexOf('\n', written.size() - 2) + 1);
    QCOMPARE(recover(cut.path(), saved.filePath("cut.csv"), &boxes), whole);
    QVERIFY2(boxes.value(0).contains(QString("\n%1 rows, ").arg(rows - 1)), qPrintable(boxes.value(0)));
    QVERIFY2(boxes.value(0).contains("(1 line that was not a whole row left out)"), qPrintable(boxes.value(0)));

    QCOMPARE(sim.stop(), 0);
}

QTEST_MAIN(TestE2eCrash)
#include "tst_e2e_crash.moc"
