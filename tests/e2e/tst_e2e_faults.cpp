#include "connectrig.h"
#include "e2e_rig.h"
#include "model/constant.h"
#include "processfigures.h"
#include "quiet.h"
#include "timechart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace E2e;

// The main window against transmitters that misbehave: one that falls silent while connected,
// replies that come corrupt or in pieces, and a device that refuses every write.
class TestE2eFaults : public QObject
{
    Q_OBJECT

private slots:
    void silentDevice();
    void garbledReplies_data();
    void garbledReplies();
    void exceptionToEveryWrite();
    void floodedLine();
};

namespace {

constexpr int waitMs = 5000;
// Coarse bounds: ten times the 250 ms a stop of the worker is meant to take, and a 20 ms timer
// that never waits half a second while the device is silent.
constexpr qint64 disconnectBoundMs = 2500;
constexpr int tickMs = 20;
constexpr qint64 timerGapBoundMs = 500;

QString deviceLine(int id, const QString &extra = {})
{
    return QString("id=%1,type=3,mode=2,temp=21.5,rh=40%2").arg(id).arg(extra);
}

// The largest gap between the ticks of a timer running while it lives.
class TickWatch
{
public:
    TickWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { largest = std::max(largest, clock.restart()); });
        clock.start();
        timer.start(tickMs);
    }
    qint64 largestGapMs() const { return largest; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 largest = 0;
};

// Checks the values shown after every reading the window takes in while it lives.
class ReadingWatch
{
public:
    ReadingWatch(const Main &window, const QStringList &expected) : window(window), expected(expected)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { check(); });
        timer.start(2);
    }
    int readingsSeen() const { return seen; }
    QStringList wrong;

private:
    void check()
    {
        const int size = int(window.chart().size());
        if (size == last)
            return;
        last = size;
        ++seen;
        const QStringList shown = shownValues(window);
        if (shown != expected)
            wrong << shown.join(' ');
    }

    const Main &window;
    const QStringList expected;
    QTimer timer;
    int last = 0;
    int seen = 0;
};

} // namespace

void TestE2eFaults::silentDevice()
{
    SimProcess sim;
    QString error;
    QVERIFY2(sim.start({"--device", deviceLine(3), "--turnaround", "2"}, &error), qPrintable(error));
    // The worker's own waits and pauses: the time a Disconnect takes is what a technician gets.
    Main window;
    window.show();
    connectThroughDialog(window, sim.port(), 3);
    QVERIFY(window.isConnected());
    QVERIFY(QTest::qWaitFor([&] { return window.chart().size() >= 2; }, waitMs));

    sim.pause();
    const TickWatch ticks;
    // A reading already on its way may still come in.
    QTest::qWait(400);
    const std::size_t readings = window.chart().size();
    const int rows = window.recordSize();
    const QStringList shown = shownValues(window);
    // The window is still used: the pages change at once.
    for (int page : {2, 3, 0}) {
        clickTab(window, page);
        QCOMPARE(child<QTabWidget>(&window, "tabWidget")->currentIndex(), page);
        QTest::qWait(400);
    }
    QCOMPARE(window.chart().size(), readings);
    QCOMPARE(window.recordSize(), rows);
    QCOMPARE(shown, advancedModeTexts(21.5, 40));
    QCOMPARE(shownValues(window), shown);
    QVERIFY2(ticks.largestGapMs() < timerGapBoundMs, qPrintable(QString::number(ticks.largestGapMs())));

    QElapsedTimer clock;
    clock.start();
    child<QAction>(&window, "MenuDisconnect")->trigger();
    const qint64 disconnectMs = clock.elapsed();
    qInfo("Disconnect with the device silent: %lld ms; largest timer gap meanwhile: %lld ms", disconnectMs,
          ticks.largestGapMs());
    QVERIFY2(disconnectMs < disconnectBoundMs, qPrintable(QString::number(disconnectMs)));
    QVERIFY(!window.isConnected());
    QCOMPARE(window.windowTitle(), QString("RUVI_3.0.1"));
    QCOMPARE(sim.stop(), 0);
}

void TestE2eFaults::garbledReplies_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("every");
    QTest::addColumn<bool>("childProcess");
    // A device that splits its replies can be connected: ruvi-sim has the fault from the start.
    QTest::newRow("every reply in two pieces 20 ms apart (ruvi-sim)") << "split" << 1 << true;
    // The connection sequence takes no bad reply, so these faults begin once connected,
    // in-process; the retries are off, so that each poll in the frame log is one try.
    QTest::newRow("every third reply with a bad CRC") << "badcrc" << 3 << false;
    QTest::newRow("every fourth reply random bytes") << "garbage" << 4 << false;
}

void TestE2eFaults::garbledReplies()
{
    QFETCH(QString, fault);
    QFETCH(int, every);
    QFETCH(bool, childProcess);
    constexpr int id = 2;
    QTemporaryDir dir;
    SimProcess simProcess;
    std::unique_ptr<Simulator> inProcess;
    QString port;
    QString log;
    QString error;
    if (childProcess) {
        QVERIFY2(
            simProcess.start({"--device", deviceLine(id, QString(",fault=%1,fault_every=%2").arg(fault).arg(every)),
                              "--turnaround", "2"},
                             &error),
            qPrintable(error));
        port = simProcess.port();
        log = simProcess.logFile();
    } else {
        log = dir.filePath("frames.log");
        inProcess = std::make_unique<Simulator>(QVector<DeviceConfig>{fixedAirDevice(id)}, QuickSim::options(log));
        QVERIFY2(inProcess->start(&error), qPrintable(error));
        port = inProcess->portPath();
    }

    Main window;
    window.setWorkerTimings(briskPolling());
    ConnectRig::setRetries(window, 0);
    const QString recordPath = dir.filePath("record.csv");
    int rowsWhenSaved = -1;
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) {
        rowsWhenSaved = window.recordSize();
        return recordPath;
    });
    window.show();
    const QStringList expected = advancedModeTexts(21.5, 40);
    ReadingWatch watch(window, expected);
    connectThroughDialog(window, port, id);
    QVERIFY(window.isConnected());
    if (inProcess) {
        const Fault kind = fault == "badcrc" ? Fault::BadCrc : Fault::Garbage;
        QVERIFY(inProcess->setFault(id, kind, every));
    }
    QTest::qWait(2000);
    child<QAction>(&window, "menuSave_record")->trigger();
    child<QAction>(&window, "MenuDisconnect")->trigger();
    // Readings the worker sent before it stopped are still taken in.
    QTest::qWait(100);

    QVERIFY2(watch.wrong.isEmpty(), qPrintable(watch.wrong.join(" | ")));
    const LoggedPolls polls = pollsIn(readFrameLog(log), id);
    const int readings = int(window.chart().size());
    qInfo("%s: %d polls, %d with both replies sound, %d readings", qPrintable(fault), polls.all, polls.good, readings);
    // Each sound poll is one reading, and no other poll is.
    QCOMPARE(readings, polls.good);
    QCOMPARE(window.recordSize(), readings);
    QVERIFY(readings >= 3);
    QVERIFY(watch.readingsSeen() >= 3);
    if (fault == "split")
        QCOMPARE(polls.good, polls.all);
    else
        QVERIFY(polls.good < polls.all);

    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    QCOMPARE(lines.size(), rowsWhenSaved + 2);
    for (int i = 1; i <= rowsWhenSaved; ++i)
        QVERIFY2(lines.at(i).endsWith(",21.50,40.00\r"), lines.at(i));
}

void TestE2eFaults::exceptionToEveryWrite()
{
    constexpr int id = 5;
    QTemporaryDir dir;
    Simulator sim({fixedAirDevice(id)}, QuickSim::options(dir.filePath("frames.log")));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    Main window;
    window.setWorkerTimings(briskPolling());
    window.show();
    connectThroughDialog(window, sim.portPath(), id);
    QVERIFY(window.isConnected());
    QVERIFY(sim.setFault(id, Fault::Exception));

    // Every Apply on the pages the technician reaches, with its setting word.
    const QList<QPair<const char *, QString>> applies{{"btnDisplayMode", "Display Mode"},
                                                      {"btnUnitSelection", "Unit"},
                                                      {"btnTempOffset", "Temperature Offset"},
                                                      {"btnRelHumOffset", "Relative Humidity Offset"},
                                                      {"btnMobusConnect", "Modbus connect"},
                                                      {"btnAlarm", "Alarm"},
                                                      {"btnApplyFilter", "Filter"},
                                                      {"btnApplyOut1", "Output1"},
                                                      {"btnApplyOut2", "Output2"},
                                                      {"btnApplyOut3", "Output3"}};
    auto *tabs = child<QTabWidget>(&window, "tabWidget");
    const ModalBoxes boxes;
    QStringList expected;
    for (const auto &apply : applies) {
        auto *button = child<QPushButton>(&window, apply.first);
        int page = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(button))
                page = i;
        QVERIFY2(page >= 0, apply.first);
        clickTab(window, page);
        QVERIFY2(button->isVisible(), apply.first);
        click(button);
        expected << "Error: Setting " + apply.second +
                        " Failure\nthe device refused the write: Server device failure [Yes]";
        QVERIFY2(QTest::qWaitFor([&] { return boxes.seen().size() == expected.size(); }, waitMs), apply.first);
    }
    QVERIFY(Quiet::staysFor([&] { return int(boxes.seen().size()); }));
    QCOMPARE(boxes.seen(), expected);
    QVERIFY(!window.statusBar()->currentMessage().contains("Success"));
}

void TestE2eFaults::floodedLine()
{
    // Garbage at 115200 baud for 5 s on the line of the device the window polls, from a time
    // the window has long been connected by.
    constexpr int id = 4;
    constexpr int floodFromMs = 5000;
    constexpr int floodMs = 5000;
    DeviceConfig config = fixedAirDevice(id);
    config.baud = 115200;
    SimulatorOptions options = QuickSim::options();
    options.floodBaud = 115200;
    options.floodFromMs = floodFromMs;
    options.floodMs = floodMs;
    QElapsedTimer clock;
    clock.start();
    Simulator sim({config}, options);
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    Main window;
    window.setWorkerTimings(briskPolling());
    window.show();
    connectThroughDialog(window, sim.portPath(), id, 4);
    QVERIFY(window.isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(window.chart().size() >= 2, waitMs);
    QVERIFY2(clock.elapsed() < floodFromMs, "connected only once the flood had begun");

    QTest::qWait(int(floodFromMs - clock.elapsed()));
    const qint64 before = ProcessFigures::residentKb(QCoreApplication::applicationPid());
    QTest::qWait(floodMs - 500);
    const qint64 during = ProcessFigures::residentKb(QCoreApplication::applicationPid());
    QTest::qWait(500);
    const std::size_t readings = window.chart().size();
    QVERIFY(before > 0 && during > 0);
    // A coarse bound, ten times the benchmark's target (flood_window_rss_growth_kb).
    QVERIFY2(during - before < 50000, qPrintable(QString::number(during - before)));
    // Once the flood is over the device is read again, with the values it serves.
    QTRY_VERIFY_WITH_TIMEOUT(window.chart().size() >= readings + 3, 3 * waitMs);
    QCOMPARE(shownValues(window), advancedModeTexts(21.5, 40));
}

QTEST_MAIN(TestE2eFaults)
#include "tst_e2e_faults.moc"
