#include "e2e_rig.h"
#include "timechart.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <malloc.h>

using namespace E2e;

// A day of readings through the live display, the chart and the record of the real main window,
// fed as fast as it takes them, then saved.
class TestE2eLongRun : public QObject
{
    Q_OBJECT

private slots:
    void dayOfReadings();
};

namespace {

constexpr int day = 86400;
// Readings taken in per turn of the event loop: the chart redraws once a turn.
constexpr int readingsPerTurn = 100;
// Readings between two timed single readings with their redraw.
constexpr int sampleEvery = day / 100;
// A sanitizer build runs several times slower; the bounds stay as coarse there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int buildSlowdown = 5;
#else
constexpr int buildSlowdown = 1;
#endif
// Coarse bounds, ten times the chart's target of 10 ms a reading with its redraw.
constexpr double readingBoundMs = 100.0 * buildSlowdown;
// Single readings and turns are held against the bounds by their medians: one that the scheduler
// of a loaded machine held up says nothing of the chart.
constexpr qint64 turnBoundMs = 100 * buildSlowdown;
constexpr double bytesPerReadingBound = 100.0;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double out1At(int i)
{
    return 20.0 + (i % 1000) / 100.0;
}

double out2At(int i)
{
    return 40.0 - (i % 700) / 100.0;
}

} // namespace

void TestE2eLongRun::dayOfReadings()
{
    constexpr int id = 4;
    QTemporaryDir dir;
    Simulator sim({fixedAirDevice(id)}, QuickSim::options(dir.filePath("frames.log")));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));

    Main window;
    window.setWorkerTimings(briskPolling());
    const QString recordPath = dir.filePath("day.csv");
    window.setSaveFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return recordPath; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    connectThroughDialog(window, sim.portPath(), id);
    QVERIFY(window.isConnected());
    // From now on only the readings fed here reach the window; one or two may have come already.
    QVERIFY(sim.setFault(id, Fault::Silent));
    QTest::qWait(300);
    const int earlier = window.recordSize();
    QVERIFY(earlier <= 3);
    QCOMPARE(int(window.chart().size()), earlier);

    const QList<double> measured = {21.5, 40.0, 7.3, 7.3, 13.6, 10.2, 6.4, 7.6, 37.8};
    const std::size_t heapBefore = heapInUse();
    QElapsedTimer total;
    QElapsedTimer turn;
    QVector<qint64> turnsMs;
    QVector<double> samplesMs;
    total.start();
    turn.start();
    for (int i = 0; i < day; ++i) {
        if (i % sampleEvery == sampleEvery - 1) {
            // One reading with the redraw it causes, timed alone.
            QCoreApplication::processEvents();
            QElapsedTimer sample;
            sample.start();
            window.showReading(measured, {out1At(i), out2At(i)});
            QCoreApplication::processEvents();
            samplesMs.append(sample.nsecsElapsed() / 1e6);
            continue;
        }
        window.showReading(measured, {out1At(i), out2At(i)});
        if (i % readingsPerTurn == readingsPerTurn - 1) {
            QCoreApplication::processEvents();
            turnsMs.append(turn.restart());
        }
    }
    QCoreApplication::processEvents();
    const double perReadingMs = total.nsecsElapsed() / 1e6 / day;
    const double bytesPerReading = (double(heapInUse()) - double(heapBefore)) / day;
    const auto median = [](auto ms) {
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        return ms.at(ms.size() / 2);
    };
    const int tenth = turnsMs.size() / 10;
    const qint64 medianTurnMs = median(turnsMs);
    const qint64 firstTenthMs = median(turnsMs.mid(0, tenth));
    const qint64 lastTenthMs = median(turnsMs.mid(turnsMs.size() - tenth));
    const qint64 longestTurnMs = *std::max_element(turnsMs.begin(), turnsMs.end());
    const double medianSampleMs = median(samplesMs);
    const double slowestSampleMs = *std::max_element(samplesMs.begin(), samplesMs.end());
    qInfo("%d readings: %.4f ms each with the redraws, %d per redraw; single readings with their redraw: "
          "slowest %.2f ms, median %.2f; turns of the event loop: median %lld ms (first tenth %lld, last tenth "
          "%lld), longest %lld ms; %.1f bytes of heap per reading",
          day, perReadingMs, readingsPerTurn, slowestSampleMs, medianSampleMs, medianTurnMs, firstTenthMs, lastTenthMs,
          longestTurnMs, bytesPerReading);
    QCOMPARE(int(window.chart().size()), earlier + day);
    QCOMPARE(window.recordSize(), earlier + day);
    QVERIFY(perReadingMs < readingBoundMs);
    QVERIFY(medianSampleMs < readingBoundMs);
    QVERIFY(medianTurnMs < turnBoundMs);
    QVERIFY(bytesPerReading <= bytesPerReadingBound);

    QElapsedTimer save;
    save.start();
    child<QAction>(&window, "menuSave_record")->trigger();
    qInfo("Save record of %d rows: %lld ms", earlier + day, save.elapsed());
    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    // The header, the rows, nothing after the last CR LF.
    QCOMPARE(lines.size(), 1 + earlier + day + 1);
    QCOMPARE(lines.first(), QByteArray("Time,OUT1,OUT2\r"));
    for (int i = 0; i < day; ++i) {
        const QByteArray values = QString::asprintf(",%.2f,%.2f\r", out1At(i), out2At(i)).toLatin1();
        if (!lines.at(1 + earlier + i).endsWith(values))
            QFAIL(qPrintable(QString("row %1: %2").arg(i).arg(QString::fromLatin1(lines.at(1 + earlier + i)))));
    }
}

QTEST_MAIN(TestE2eLongRun)
#include "tst_e2e_longrun.moc"
