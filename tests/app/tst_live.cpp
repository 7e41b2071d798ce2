// The live view while connected: the values shown, the record kept at its interval, and Save
// record's file, its failures and the worker's restart.

#include "liverig.h"
#include "model/constant.h"
#include "timechart.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using LiveRig::child;
using LiveRig::contents;
using LiveRig::FileQuery;
using LiveRig::linesOf;
using LiveRig::readingsArrive;
using LiveRig::recordLine;

class TestLive : public QObject
{
    Q_OBJECT

private slots:
    void readingShown_data();
    void readingShown();
    void pollShowsTheDevicesValues();
    void connectionClearsRecordAndChart();
    void recordInterval_data();
    void recordInterval();
    void saveRecord();
    void saveBeforeAnyRow();
    void saveNotConnected_data();
    void saveNotConnected();
    void saveFailure_data();
    void saveFailure();
    void cancelledSave();
};

namespace {

const QString header = "Time,OUT1,OUT2\r\n";

} // namespace

void TestLive::readingShown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<double>>("reading");
    QTest::addColumn<QStringList>("shown"); // labelMeasureValue_1 to _9; "-": left alone

    QTest::newRow("mode 0: rounded, the minus kept")
        << 3 << 0 << QList<double>{-3.456, 45} << QStringList{"-3.46", "45.00", "-", "-", "-", "-", "-", "-", "-"};
    QTest::newRow("mode 1: three values") << 3 << 1 << QList<double>{1, 2.5, -0.126}
                                          << QStringList{"1.00", "2.50", "-0.13", "-", "-", "-", "-", "-", "-"};
    QTest::newRow("mode 2: nine values") << 3 << 2 << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 1013.25}
                                         << QStringList{"1.00", "2.00", "3.00", "4.00",   "5.00",
                                                        "6.00", "7.00", "8.00", "1013.25"};
    QTest::newRow("mode 3 (dew point): PPMv and PPMw at labels 5 and 6")
        << Constant::prodDPVolt << 0 << QList<double>{20, 50, 9.3, -60, 12.3, 7.6}
        << QStringList{"20.00", "50.00", "9.30", "-60.00", "12.30", "7.60", "-", "-", "-"};
    QTest::newRow("mode 4 (temperature only)") << Constant::prodM47OnlyTempVolt << 0 << QList<double>{-3.456}
                                               << QStringList{"-3.46", "-", "-", "-", "-", "-", "-", "-", "-"};
    QTest::newRow("mode 5 (humidity only): label 2") << Constant::pordM47OnlyRelHumVolt << 0 << QList<double>{55.5}
                                                     << QStringList{"-", "55.50", "-", "-", "-", "-", "-", "-", "-"};
}

void TestLive::readingShown()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QList<double>, reading);
    QFETCH(QStringList, shown);
    LiveRig::Connected rig(LiveRig::device(type, mode));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    // The test does not return to the event loop, so no polled reading comes in between.
    QList<QLabel *> labels;
    for (int n = 1; n <= 9; ++n) {
        labels << child<QLabel>(&rig.window(), qPrintable(QString("labelMeasureValue_%1").arg(n)));
        labels.last()->setText("-");
    }
    const std::size_t points = rig.window().chart().size();
    rig.window().showReading(reading, {1, 2});
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels[i]->text(), shown[i]);
    QCOMPARE(rig.window().chart().size(), points + 1);
}

void TestLive::pollShowsTheDevicesValues()
{
    LiveRig::Connected rig(LiveRig::device(3, 0));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    const auto temperature = child<QLabel>(&rig.window(), "labelMeasureValue_1");
    const auto humidity = child<QLabel>(&rig.window(), "labelMeasureValue_2");
    QTRY_COMPARE(temperature->text(), QString("21.50"));
    QCOMPARE(humidity->text(), QString("45.00"));
    QVERIFY(rig.window().recordSize() >= 1);
    QVERIFY(rig.window().chart().size() >= 1);
}

void TestLive::connectionClearsRecordAndChart()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    child<QAction>(&window, "LogInterval_10_Sec")->trigger();
    for (int i = 0; i < 15; ++i)
        window.showReading({20, 50}, {1, 2});
    QCOMPARE(window.recordSize(), 1);
    child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY(window.chart().size() >= 15);
    QCOMPARE(window.recordSize(), 1);

    // The row not yet saved is given up only with the user's word.
    const QStringList boxes =
        LiveRig::modalsOpenedBy([&] { QVERIFY2(rig.connect(&error), qPrintable(error)); }, "Discard");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Unsaved record: The record holds 1 row not yet saved."), qPrintable(boxes[0]));
    QCOMPARE(window.chart().size(), std::size_t(0));
    QCOMPARE(window.recordSize(), 0);
    // The count starts again too: five readings from before do not bring the row forward.
    for (int i = 0; i < 9; ++i)
        window.showReading({20, 50}, {1, 2});
    QCOMPARE(window.recordSize(), 0);
    window.showReading({20, 50}, {1, 2});
    QCOMPARE(window.recordSize(), 1);
}

void TestLive::recordInterval_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("earlier"); // readings at 10 Samples before the choice
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("rows");
    QTest::newRow("1 Sample: the first reading adds a row") << 0 << 0 << 1 << 1;
    QTest::newRow("10 Samples: none at the 9th reading") << 1 << 0 << 9 << 0;
    QTest::newRow("10 Samples: the first at the 10th") << 1 << 0 << 10 << 1;
    QTest::newRow("10 Samples: two in 25 readings") << 1 << 0 << 25 << 2;
    QTest::newRow("30 Samples: the first at the 30th") << 2 << 0 << 30 << 1;
    QTest::newRow("600 Samples: none at the 599th") << 4 << 0 << 599 << 0;
    QTest::newRow("choosing again restarts the count") << 1 << 7 << 9 << 0;
    QTest::newRow("and the 10th after the choice adds one") << 1 << 7 << 10 << 1;
}

void TestLive::recordInterval()
{
    QFETCH(int, position);
    QFETCH(int, earlier);
    QFETCH(int, readings);
    QFETCH(int, rows);
    Main window;
    const char *const actions[] = {"LogInterval_1_Sec", "LogInterval_10_Sec", "LogInterval_30_Sec", "LogInterval_1_Min",
                                   "LogInterval_10_Min"};
    child<QAction>(&window, actions[1])->trigger();
    for (int i = 0; i < earlier; ++i)
        window.showReading({20, 50}, {1, 2});
    const int before = window.recordSize();
    child<QAction>(&window, actions[position])->trigger();
    for (int i = 0; i < readings; ++i)
        window.showReading({20, 50}, {1, 2});
    QCOMPARE(window.recordSize() - before, rows);
}

void TestLive::saveRecord()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTemporaryDir dir;
    FileQuery files;
    window.setSaveFileQuery(files.query());

    window.showReading({20, 50}, {12, -4.25});
    window.showReading({20, 50}, {23.5, 1013.254});
    files.answer = dir.filePath("first.csv");
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(files.calls, 1);
    QCOMPARE(files.parent, &window);
    // The name proposed in the Documents folder (the home folder without one): the serial number
    // and the connection's start.
    QCOMPARE(files.arguments.size(), 3);
    QCOMPARE(files.arguments[0], QString("Save record file"));
    QCOMPARE(files.arguments[2], QString("CSV Files (*.csv);;All Files (*)"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(folder) + R"(/ruvi-RV24030001-\d{8}-\d{4}\.csv$)")
                 .match(files.arguments[1])
                 .hasMatch(),
             qPrintable(files.arguments[1]));

    const QByteArray first = contents(files.answer);
    QList<QByteArray> lines = linesOf(first);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], header.toLatin1());
    QVERIFY2(recordLine("12.00", "-4.25").match(lines[1]).hasMatch(), lines[1]);
    QVERIFY2(recordLine("23.50", "1013.25").match(lines[2]).hasMatch(), lines[2]);

    window.showReading({20, 50}, {0, 100});
    files.answer = dir.filePath("second");
    child<QAction>(&window, "menuSave_record")->trigger();
    // Proposed in the folder used last; ".csv" added to a name typed without a suffix.
    QCOMPARE(QFileInfo(files.arguments[1]).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    files.answer = dir.filePath("second.csv");
    const QByteArray second = contents(files.answer);
    QVERIFY2(second.startsWith(first), second);
    lines = linesOf(second);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(recordLine("0.00", "100.00").match(lines[3]).hasMatch(), lines[3]);
    QCOMPARE(second.count("Time"), 1);
    QVERIFY(readingsArrive(window));
}

void TestLive::saveBeforeAnyRow()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    rig.window().setSaveFileQuery(files.query());
    child<QAction>(&rig.window(), "menuSave_record")->trigger();
    QCOMPARE(contents(files.answer), header.toLatin1());
}

void TestLive::saveNotConnected_data()
{
    QTest::addColumn<bool>("disconnected");
    QTest::newRow("never connected: no record, nothing asked") << false;
    QTest::newRow("after a Disconnect: the record still held is saved") << true;
}

void TestLive::saveNotConnected()
{
    QFETCH(bool, disconnected);
    LiveRig::Connected rig;
    Main &window = rig.window();
    if (disconnected) {
        QString error;
        QVERIFY2(rig.connect(&error), qPrintable(error));
        window.showReading({20, 50}, {1, 2});
        child<QAction>(&window, "MenuDisconnect")->trigger();
    }
    const int rows = window.recordSize();
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("record.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuSave_record")->trigger();
    QCOMPARE(window.recordSize(), rows);
    if (!disconnected) {
        QCOMPARE(files.calls, 0);
        QVERIFY(!QFile::exists(files.answer));
        return;
    }
    QCOMPARE(files.calls, 1);
    const QList<QByteArray> lines = linesOf(contents(files.answer));
    QCOMPARE(lines.size(), 1 + rows);
    QVERIFY2(recordLine("1.00", "2.00").match(lines.last()).hasMatch(), lines.last());
}

void TestLive::saveFailure_data()
{
    QTest::addColumn<QString>("name"); // in a fresh directory
    QTest::newRow("a directory") << "folder.csv";
    QTest::newRow("in a missing directory") << "missing/record.csv";
}

void TestLive::saveFailure()
{
    QFETCH(QString, name);
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    FileQuery files;
    files.answer = dir.filePath(name);
    window.setSaveFileQuery(files.query());
    window.showReading({20, 50}, {12, -4.25});

    const QStringList boxes = ModalBoxes::openedBy([&] { child<QAction>(&window, "menuSave_record")->trigger(); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Error: ") && boxes[0].contains(files.answer + ": "), qPrintable(boxes[0]));
    QVERIFY(window.recordSize() >= 1);
    QVERIFY(readingsArrive(window));

    // The record is still there to be saved elsewhere.
    files.answer = dir.filePath("elsewhere.csv");
    child<QAction>(&window, "menuSave_record")->trigger();
    const QList<QByteArray> lines = linesOf(contents(files.answer));
    QCOMPARE(lines.size(), 1 + window.recordSize());
    QVERIFY2(recordLine("12.00", "-4.25").match(lines[1]).hasMatch(), lines[1]);
}

void TestLive::cancelledSave()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    FileQuery files;
    rig.window().setSaveFileQuery(files.query());
    const QStringList boxes =
        ModalBoxes::openedBy([&] { child<QAction>(&rig.window(), "menuSave_record")->trigger(); });
    QCOMPARE(files.calls, 1);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QVERIFY(readingsArrive(rig.window()));
}

QTEST_MAIN(TestLive)
#include "tst_live.moc"
