// The line monitor: what it keeps of a busy line, how it pauses, filters, copies and saves, and
// that the access code never shows; the feed that brings it the tap's exchanges in batches.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "line/frame.h"
#include "linefeed.h"
#include "linemonitor.h"
#include "liverig.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "search.h"
#include "simulator.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

QByteArray withCrc(const char *hex)
{
    QByteArray frame = QByteArray::fromHex(hex);
    Frame::appendCrc(frame);
    return frame;
}

// A read of prodType at time ms answered as verdict says (nothing for no reply).
LineTap::Exchange exchange(qint64 ms, Frame::Verdict verdict, quint64 sequence = 0)
{
    LineTap::Exchange e;
    e.sequence = sequence;
    e.sentMs = ms;
    e.portName = "ttyUSB0";
    e.baudRate = 9600;
    e.request = Frame::readRequest(1, Constant::prodType, 1);
    e.verdict = verdict;
    switch (verdict) {
    case Frame::Verdict::Valid:
        e.reply = withCrc("0103020005");
        break;
    case Frame::Verdict::Exception:
        e.reply = withCrc("018302");
        break;
    case Frame::Verdict::BadCrc:
        e.reply = QByteArray::fromHex("01030200057848");
        break;
    default:
        break;
    }
    e.roundTripUs = e.reply.isEmpty() ? -1 : 12345;
    return e;
}

// 17:41:29.123 local time on 20 April 2024.
qint64 someMoment()
{
    return QDateTime(QDate(2024, 4, 20), QTime(17, 41, 29, 123)).toMSecsSinceEpoch();
}

// The table's rows as the user reads them: direction and summary.
QStringList shownRows(const LineMonitor &monitor)
{
    QStringList rows;
    const QAbstractItemModel &model = monitor.shown();
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, FrameRows::directionColumn).data().toString() + " " +
                    model.index(row, FrameRows::verdictColumn).data().toString();
    return rows;
}

QString allText(const LineMonitor &monitor)
{
    QList<int> all;
    for (int row = 0; row < monitor.frames().rowCount(); ++row)
        all << row;
    return monitor.frames().text(all);
}

} // namespace

class TestLineMonitor : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheLastFrames();
    void pauseHoldsAndClearEmpties();
    void verdictFilter_data();
    void verdictFilter();
    void followsTheNewestUnlessScrolledBack();
    void copiesAndSavesAsText();
    void saveFailureSaysSo();
    void feedDeliversInBatches();
    void showsTheConnectionWithoutTheAccessCode();
    void showsTheScansProbes();
    void decodesTheMbapHeader();
};

void TestLineMonitor::keepsTheLastFrames()
{
    FrameRows rows;
    // Two frames each: 12,000 in all, in batches as the feed hands them on.
    for (int batch = 0; batch < 60; ++batch) {
        QVector<LineTap::Exchange> exchanges;
        for (int i = 0; i < 100; ++i)
            exchanges << exchange(someMoment() + (batch * 100 + i) * 1000, Frame::Verdict::Valid);
        rows.append(exchanges);
    }
    QCOMPARE(rows.rowCount(), FrameRows::capacity);
    // The oldest 2,000 frames went: the first row left is the request of exchange 1,000.
    QVERIFY2(rows.text({0}).startsWith(
                 QDateTime::fromMSecsSinceEpoch(someMoment() + 1000 * 1000).toString("yyyy-MM-dd HH:mm:ss.zzz") +
                 "\tTX\t01 03 01 5E 00 01 E4 24\tRead 350 prodType, 1 word\t\t\n"),
             qPrintable(rows.text({0})));

    // A batch larger than the table keeps its own last frames.
    QVector<LineTap::Exchange> flood(FrameRows::capacity, exchange(someMoment(), Frame::Verdict::NoReply));
    flood.last().sentMs += 5000;
    rows.append(flood);
    QCOMPARE(rows.rowCount(), FrameRows::capacity);
    QVERIFY(rows.text({FrameRows::capacity - 1}).contains("\tNo reply\t"));
    QVERIFY(rows.text({FrameRows::capacity - 1})
                .startsWith(QDateTime::fromMSecsSinceEpoch(someMoment() + 5000).toString("yyyy-MM-dd HH:mm:ss")));
}

void TestLineMonitor::pauseHoldsAndClearEmpties()
{
    LineMonitor monitor;
    monitor.take({exchange(someMoment(), Frame::Verdict::Valid)});
    QCOMPARE(monitor.frames().rowCount(), 2);

    LiveRig::child<QPushButton>(&monitor, "btnPause")->click();
    QVERIFY(monitor.isPaused());
    monitor.take({exchange(someMoment() + 1, Frame::Verdict::NoReply)});
    monitor.take({exchange(someMoment() + 2, Frame::Verdict::Exception)});
    QCOMPARE(monitor.frames().rowCount(), 2);

    // On resume the held frames come in, in their order.
    LiveRig::child<QPushButton>(&monitor, "btnPause")->click();
    QVERIFY(!monitor.isPaused());
    QCOMPARE(shownRows(monitor), (QStringList{"TX ", "RX Valid", "TX No reply", "TX ", "RX Exception"}));

    LiveRig::child<QPushButton>(&monitor, "btnClear")->click();
    QCOMPARE(monitor.frames().rowCount(), 0);
    // Frames held at a clear go too.
    monitor.setPaused(true);
    monitor.take({exchange(someMoment(), Frame::Verdict::Valid)});
    monitor.clear();
    monitor.setPaused(false);
    QCOMPARE(monitor.frames().rowCount(), 0);
}

void TestLineMonitor::verdictFilter_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all") << "All frames"
                         << QStringList{"TX ", "RX Valid", "TX No reply", "TX ", "RX Bad CRC", "TX ", "RX Exception"};
    QTest::newRow("not valid") << "Not valid" << QStringList{"TX No reply", "TX ", "RX Bad CRC", "TX ", "RX Exception"};
    QTest::newRow("bad CRC") << "Bad CRC" << QStringList{"TX ", "RX Bad CRC"};
    QTest::newRow("no reply") << "No reply" << QStringList{"TX No reply"};
    QTest::newRow("wrong echo") << "Wrong echo" << QStringList{};
}

void TestLineMonitor::verdictFilter()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, rows);
    LineMonitor monitor;
    monitor.take({exchange(someMoment(), Frame::Verdict::Valid), exchange(someMoment(), Frame::Verdict::NoReply),
                  exchange(someMoment(), Frame::Verdict::BadCrc), exchange(someMoment(), Frame::Verdict::Exception)});
    auto *verdicts = LiveRig::child<QComboBox>(&monitor, "comBoxVerdict");
    verdicts->setCurrentIndex(verdicts->findText(choice));
    QCOMPARE(verdicts->currentText(), choice);
    QCOMPARE(shownRows(monitor), rows);
    // Frames that come in later are filtered alike.
    monitor.take({exchange(someMoment(), Frame::Verdict::Valid)});
    QCOMPARE(shownRows(monitor).size(), rows.size() + (choice == "All frames" ? 2 : 0));
}

void TestLineMonitor::followsTheNewestUnlessScrolledBack()
{
    LineMonitor monitor;
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    const auto more = [&] {
        monitor.take(QVector<LineTap::Exchange>(100, exchange(someMoment(), Frame::Verdict::Valid)));
        QCoreApplication::processEvents();
    };
    QScrollBar *scroll = LiveRig::child<QTableView>(&monitor, "tableFrames")->verticalScrollBar();
    more();
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());
    more();
    QCOMPARE(scroll->value(), scroll->maximum());
    // Resized, it still follows.
    monitor.resize(monitor.width(), monitor.height() / 2);
    QCoreApplication::processEvents();
    more();
    QCOMPARE(scroll->value(), scroll->maximum());

    scroll->setValue(10);
    more();
    QCOMPARE(scroll->value(), 10);
    scroll->setValue(scroll->maximum());
    more();
    QCOMPARE(scroll->value(), scroll->maximum());
}

void TestLineMonitor::copiesAndSavesAsText()
{
    // Written files keep C-locale numbers under a comma-decimal locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LineMonitor monitor;
    monitor.take(
        {exchange(someMoment(), Frame::Verdict::Valid), exchange(someMoment() + 1000, Frame::Verdict::Exception)});
    const QString day = "2024-04-20 17:41:";
    const QString lines = day + "29.123\tTX\t01 03 01 5E 00 01 E4 24\tRead 350 prodType, 1 word\t\t\n" + day +
                          "29.135\tRX\t01 03 02 00 05 78 47\t1 word: 0005\tValid\t12.3\n" + day +
                          "30.123\tTX\t01 03 01 5E 00 01 E4 24\tRead 350 prodType, 1 word\t\t\n" + day +
                          "30.135\tRX\t01 83 02 C0 F1\tException 2: Illegal data address\tException\t12.3\n";

    auto *table = LiveRig::child<QTableView>(&monitor, "tableFrames");
    table->selectRow(1);
    table->selectionModel()->select(table->model()->index(3, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    monitor.copySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.section('\n', 1, 1) + '\n' + lines.section('\n', 3, 3) + '\n');

    QTemporaryDir dir;
    const QString path = dir.filePath("frames.txt");
    monitor.setSaveFileQuery([&](QWidget *, const QString &) { return path; });
    LiveRig::child<QPushButton>(&monitor, "btnSave")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), "Time\tDir\tBytes\tSummary\tVerdict\tRound trip (ms)\n" + lines);
    QLocale::setDefault(before);
}

void TestLineMonitor::saveFailureSaysSo()
{
    LineMonitor monitor;
    monitor.take({exchange(someMoment(), Frame::Verdict::Valid)});
    QTemporaryDir dir;
    const QString path = dir.filePath("no-such-folder/frames.txt");
    monitor.setSaveFileQuery([&](QWidget *, const QString &) { return path; });
    const QStringList boxes = ModalBoxes::openedBy([&] { monitor.save(); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith("Error: The frames were not saved to " + path + ": "), qPrintable(boxes.first()));
    QVERIFY(!QFile::exists(path));
    // A cancelled dialog saves nothing and says nothing.
    monitor.setSaveFileQuery([](QWidget *, const QString &) { return QString(); });
    QVERIFY(ModalBoxes::openedBy([&] { monitor.save(); }).isEmpty());
}

void TestLineMonitor::feedDeliversInBatches()
{
    LineTap tap;
    LineFeed feed(tap);
    int batches = 0;
    int delivered = 0;
    connect(&feed, &LineFeed::arrived, this, [&](const QVector<LineTap::Exchange> &batch) {
        ++batches;
        delivered += batch.size();
    });
    constexpr int total = 5000;
    QElapsedTimer clock;
    clock.start();
    // A line far busier than any real one, from another thread.
    QThread *line = QThread::create([&tap] {
        for (int i = 0; i < total; ++i) {
            tap.report(exchange(someMoment(), Frame::Verdict::Valid));
            if (i % 100 == 0)
                QThread::msleep(5);
        }
    });
    line->start();
    QTRY_COMPARE_WITH_TIMEOUT(delivered, total, 30000);
    QVERIFY(line->wait(5000));
    delete line;
    QVERIFY2(batches <= clock.elapsed() / LineFeed::batchMs + 2,
             qPrintable(QString("%1 batches in %2 ms").arg(batches).arg(clock.elapsed())));
}

void TestLineMonitor::showsTheConnectionWithoutTheAccessCode()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    auto *monitor = rig.window().findChild<LineMonitor *>();
    QVERIFY(monitor);
    LiveRig::child<QAction>(&rig.window(), "MenuLineMonitor")->trigger();
    QVERIFY(monitor->isVisible());
    // The connection sequence, then polls.
    QTRY_VERIFY(monitor->frames().rowCount() > 60);
    const QString text = allText(*monitor);
    QVERIFY2(
        text.contains("\tTX\t01 10 03 00 00 02 04 01 01 XX XX XX XX\tWrite 768 mainFunction, 2 words: 0101 XXXX\t"),
        qPrintable(text.left(400)));
    const QByteArray unlock =
        Frame::writeMultipleRequest(1, Constant::mainFunction, {Constant::unlockCommand, AccessCode::defaultCode});
    QVERIFY(!text.contains(QString::fromLatin1(unlock.mid(9, 2).toHex(' ').toUpper())));
    QVERIFY(text.contains("Read 1024 tempFloat, 4 words"));
}

void TestLineMonitor::showsTheScansProbes()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    LiveRig::child<QAction>(&rig.window(), "MenuDisconnect")->trigger();
    auto *monitor = rig.window().findChild<LineMonitor *>();
    monitor->clear();
    auto *search = rig.window().findChild<Search *>();
    search->setScanTimings({{1, 0, 5}, {1, 0, 50}});
    search->getPort();
    LiveRig::child<QComboBox>(search, "ComboBox_port")->setEditText(rig.simulator().portPath());
    search->show();
    LiveRig::child<QPushButton>(search, "pushButton_search")->click();
    QTRY_VERIFY(allText(*monitor).contains("\tRead 90 ch1_upperOutRange, 1 word\t"));
    LiveRig::child<QPushButton>(search, "pushButton_search")->click();
    QTRY_COMPARE(LiveRig::child<QPushButton>(search, "pushButton_search")->text(), QString("Search"));
    search->close();
}

void TestLineMonitor::decodesTheMbapHeader()
{
    SimulatorOptions options;
    options.listenMbap = SimulatorOptions::Listen();
    Simulator simulator({LiveRig::device(3, 0)}, options);
    QString error;
    QVERIFY2(simulator.start(&error), qPrintable(error));
    // What a line to the simulator's gateway reports, shown as the window's tap would show it.
    struct Gathered : LineTap::Observer
    {
        QVector<LineTap::Exchange> all;
        void exchanged(const LineTap::Exchange &e) override { all.append(e); }
    } gathered;
    LineTap tap;
    tap.setObserver(&gathered);
    SerialLine line;
    line.line().setTap(&tap);
    line.line().setOptions({0, 0, 500}); // beyond the gateway's 300 ms for a device that is not there
    QVERIFY2(line.open(ConnectInfo{1, "modbus-tcp://" + simulator.mbapAddress(), 0, 0}),
             qPrintable(line.openFailure()));
    const RequestTimings timings = ConnectionSequence::defaultTimings();
    QVERIFY(line.requests(1, timings).unlock(AccessCode::defaultCode));
    QVERIFY(!line.requests(9, timings).word(Constant::prodType));
    LineMonitor monitor;
    monitor.take(gathered.all);
    const QString text = allText(monitor);
    QVERIFY2(text.contains("\tTX\t00 01 00 00 00 0B 01 10 03 00 00 02 04 01 01 XX XX\tTID 1, protocol 0, length 11, "
                           "unit 1: Write 768 mainFunction, 2 words: 0101 XXXX\t"),
             qPrintable(text));
    QVERIFY2(text.contains("\tRX\t00 01 00 00 00 06 01 10 03 00 00 02\tTID 1, protocol 0, length 6, unit 1: "
                           "Written\tValid\t"),
             qPrintable(text));
    QVERIFY2(text.contains("\tRX\t00 02 00 00 00 03 09 83 0B\tTID 2, protocol 0, length 3, unit 9: Exception 11: "
                           "Gateway target device failed to respond\tGateway target device failed to respond\t"),
             qPrintable(text));
    auto *verdicts = LiveRig::child<QComboBox>(&monitor, "comBoxVerdict");
    verdicts->setCurrentIndex(verdicts->findText("Gateway target device failed to respond"));
    QCOMPARE(shownRows(monitor), QStringList({"TX ", "RX Gateway target device failed to respond"}));
}

QTEST_MAIN(TestLineMonitor)
#include "tst_linemonitor.moc"
