#include "framelog.h"
#include "line/portlist.h"
#include "modalboxes.h"
#include "model/constant.h"
#include "quicksim.h"
#include "scriptedpeer.h"
#include "search.h"
#include "simulator.h"
#include "words.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

using Piece = ScriptedPeer::Piece;

namespace {

// Room for a loaded machine that keeps the peer from answering for tens of milliseconds, ten
// times the information replies' 50 ms delay among them. A silent ID costs the whole probe wait.
constexpr ScanTimings loadTolerantTimings{{10, 0, 100}, {10, 0, 500}};

// Transmitters at the given IDs, each storing its ID with 38400 baud and "O, 8, 1"; each reply to
// an information request after delayMs, so that a test can act while a device is read.
ScriptedPeer::Script devicesAt(QVector<int> ids, int delayMs = 0)
{
    return [ids, delayMs](const QByteArray &request) -> QList<Piece> {
        const int id = quint8(request.at(0));
        if (!ids.contains(id))
            return {};
        switch (Words::registerOf(request)) {
        case Constant::address485:
            return {{delayMs, ScriptedPeer::readReply(
                                  id, QByteArray::fromHex("000000020004").replace(1, 1, QByteArray(1, char(id))))}};
        case Constant::modelName:
            return {{delayMs, ScriptedPeer::readReply(id, QByteArray("HTX-40").leftJustified(16, '\0'))}};
        case Constant::serialNo:
            return {{delayMs, ScriptedPeer::readReply(
                                  id, QByteArray("SN").append(QByteArray::number(id)).leftJustified(16, '\0'))}};
        default:
            return {{0, ScriptedPeer::readReply(id, QByteArray::fromHex("0004"))}};
        }
    };
}

constexpr int serialColumnIndex = 4;

SearchResult record(int address, int baudIndex, int frameIndex)
{
    return SearchResult{address, baudIndex, frameIndex, "HTX-40", "SN1"};
}

// The dialog as a test drives it: through its widgets, found by their names. The quick scan
// gets the longest allowance the dialog once had, room for a loaded machine as
// loadTolerantTimings is for the full.
struct Dialog
{
    Dialog()
    {
        search.setScanTimings(loadTolerantTimings);
        allowance()->setValue(200);
    }

    template <typename T> T *widget(const char *name)
    {
        T *w = search.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    QComboBox *port() { return widget<QComboBox>("ComboBox_port"); }
    QComboBox *baud() { return widget<QComboBox>("ComboBox_baudRate"); }
    QComboBox *frame() { return widget<QComboBox>("ComboBox_dataFrame"); }
    QSpinBox *id() { return widget<QSpinBox>("spinBox_deviceID"); }
    QTableWidget *table() { return widget<QTableWidget>("tableWidget"); }
    QProgressBar *progress() { return widget<QProgressBar>("progressBar"); }
    QPushButton *searchButton() { return widget<QPushButton>("pushButton_search"); }
    QPushButton *connectButton() { return widget<QPushButton>("pushButton_connect"); }
    QPushButton *fullScanButton() { return widget<QPushButton>("pushButton_fullScan"); }
    QSpinBox *firstId() { return widget<QSpinBox>("spinBox_firstId"); }
    QSpinBox *lastId() { return widget<QSpinBox>("spinBox_lastId"); }
    QSpinBox *allowance() { return widget<QSpinBox>("spinBox_replyTimeout"); }
    QCheckBox *check(const QString &name) { return widget<QCheckBox>(qPrintable("checkBox_" + name)); }
    QLabel *status() { return widget<QLabel>("label_scanStatus"); }

    void add(const SearchResult &r) { QMetaObject::invokeMethod(&search, "showSearchResult", Q_ARG(SearchResult, r)); }
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            cells.append(table()->item(r, c)->text());
        return cells;
    }
    void scan(const QString &portName)
    {
        port()->setEditText(portName);
        searchButton()->click();
    }
    // Only the named baud rates and parities ticked.
    void tryOnly(const QStringList &baudRates, const QStringList &parities)
    {
        for (const char *baud : {"9600", "19200", "38400", "57600", "115200"})
            check(QString("baud") + baud)->setChecked(baudRates.contains(baud));
        for (const char *parity : {"None", "Even", "Odd"})
            check(QString("parity") + parity)->setChecked(parities.contains(parity));
    }
    QSignalSpy *connections() { return &emitted; }
    bool isIdle() { return searchButton()->text() == "Search" && connectButton()->isEnabled() && port()->isEnabled(); }

    Search search;
    QSignalSpy emitted{&search, &Search::serialPortInfoSignal};
};

// A click, then a double click: a view takes the double click only after a press of its own.
void doubleClick(QTableWidget *table, int row)
{
    const QPoint at = table->visualItemRect(table->item(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

ConnectInfo emittedInfo(QSignalSpy *spy, int n = 0)
{
    return spy->at(n).first().value<ConnectInfo>();
}

SearchResult device(int address, const QString &serialNo, int baudIndex = 0)
{
    return SearchResult{address, baudIndex, 0, "HTX-40", serialNo};
}

// The probes on the line, as "baud id", from the simulator's frame log.
QStringList probesOnLine(const QString &logPath)
{
    QStringList probes;
    for (const LoggedFrame &frame : readFrameLog(logPath))
        if (frame.rx && frame.bytes.size() == 8 && frame.bytes.mid(1, 5) == QByteArray::fromHex("03005A0001"))
            probes.append(QString("%1 %2").arg(frame.baud).arg(quint8(frame.bytes.at(0))));
    return probes;
}

DeviceConfig simulated(int id, int baud, const char *frame, const QString &serial)
{
    DeviceConfig config;
    config.id = id;
    config.baud = baud;
    config.frame = frameNames.indexOf(frame);
    config.model = "HTX-40";
    config.serial = serial;
    return config;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void getPortResetsProgressKeepsRows();
    void resultRow_data();
    void resultRow();
    void selectedRowSetsControlsAndConnectEmitsThem();
    void watchAllTakesEveryRowOrTheSelected();
    void editedCellsLeaveControls_data();
    void editedCellsLeaveControls();
    void scanListsDevicesAndStopKeepsRows();
    void closingStopsScan_data();
    void closingStopsScan();
    void unopenablePortShowsErrorThenIdle();
    void portListSaysWhatPortsAre();
    void quickScanBeginsAtDialogThenLastConnection();
    void threeDevicesEachListedOnce();
    void lateDeviceFoundWithTheReplyTimeout();
    void sameDeviceListedOnce();
    void statusShowsLineIdFoundAndTimeLeft();
    void stopEndsQuickScanAtOnce();
    void fullScanKeepsItsOrder();
    void enterConnects_data();
    void enterConnects();
    void doubleClickConnects();
    void doubleClickDuringScanConnectsOnceStopped();
    void serialNumberShowsWhole();
};

void TestSearch::form()
{
    Dialog d;
    QCOMPARE(d.search.windowTitle(), QString("DeviceScan"));
    QCOMPARE(d.search.objectName(), QString("Search"));
    QCOMPARE(d.search.font().family(), QString("Segoe UI"));
    QVERIFY(d.search.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(d.search.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(d.baud()->currentText(), QString("9600"));
    QCOMPARE(d.baud()->count(), 5);
    QCOMPARE(d.frame()->itemText(5), QString("O, 8, 2"));
    QVERIFY(d.port()->isEditable());
    QCOMPARE(d.port()->count(), 0);
    QCOMPARE(d.id()->minimum(), 1);
    QCOMPARE(d.id()->maximum(), 247);

    QTableWidget *table = d.table();
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers.append(table->horizontalHeaderItem(c)->text());
    QCOMPARE(headers, (QStringList{"Device ID", "Baud rate", "Data frame", "Model", "S/N"}));
    QCOMPARE(table->columnWidth(0), 110);
    QCOMPARE(table->columnWidth(3), 178);
    QCOMPARE(table->editTriggers(), QAbstractItemView::EditKeyPressed);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 50);
    QCOMPARE(table->font().pointSize(), 10);
}

void TestSearch::getPortResetsProgressKeepsRows()
{
    Dialog d;
    d.add(record(5, 0, 0));
    d.progress()->setValue(40);
    d.search.getPort();

    QCOMPARE(d.progress()->value(), 0);
    QCOMPARE(d.table()->rowCount(), 1);
    QStringList expected;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        expected.append(info.portName());
    QStringList listed;
    for (int i = 0; i < d.port()->count(); ++i)
        listed.append(d.port()->itemText(i));
    QCOMPARE(listed, expected);
    QCOMPARE(d.port()->currentText(), expected.value(0));

    // A typed name the host does not list survives the next refill.
    d.port()->setEditText("/dev/serial/by-id/usb-RS485-if00");
    d.search.getPort();
    QCOMPARE(d.port()->currentText(), QString("/dev/serial/by-id/usb-RS485-if00"));
    QCOMPARE(d.port()->count(), expected.size());
}

void TestSearch::resultRow_data()
{
    QTest::addColumn<SearchResult>("result");
    QTest::addColumn<QStringList>("row"); // empty: no row
    QTest::newRow("12, 38400, O81") << record(12, 2, 4) << QStringList{"12", "38400", "O, 8, 1", "HTX-40", "SN1"};
    QTest::newRow("address 300") << record(300, 4, 5) << QStringList{"300", "115200", "O, 8, 2", "HTX-40", "SN1"};
    QTest::newRow("baud index 5") << record(1, 5, 0) << QStringList{};
    QTest::newRow("baud index 7") << record(1, 7, 0) << QStringList{};
    QTest::newRow("frame index 6") << record(1, 0, 6) << QStringList{};
    QTest::newRow("frame index 258") << record(1, 0, 258) << QStringList{};
}

void TestSearch::resultRow()
{
    QFETCH(SearchResult, result);
    QFETCH(QStringList, row);
    Dialog d;
    d.add(result);
    QCOMPARE(d.table()->rowCount(), row.isEmpty() ? 0 : 1);
    if (row.isEmpty())
        return;
    QCOMPARE(d.row(0), row);
    QCOMPARE(d.table()->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
}

void TestSearch::selectedRowSetsControlsAndConnectEmitsThem()
{
    Dialog d;
    d.port()->setEditText("/dev/serial/by-id/usb-RS485-if00");
    QSignalSpy emitted(&d.search, &Search::serialPortInfoSignal);
    d.add(record(12, 2, 4));
    d.add(record(300, 1, 1));

    d.table()->selectRow(1);
    QCOMPARE(d.id()->value(), 247);
    d.table()->selectRow(0);
    QCOMPARE(d.id()->value(), 12);
    QCOMPARE(d.baud()->currentText(), QString("38400"));
    QCOMPARE(d.frame()->currentText(), QString("O, 8, 1"));

    d.search.show();
    d.connectButton()->click();
    QCOMPARE(emitted.size(), 1);
    const auto info = emitted.first().first().value<ConnectInfo>();
    QCOMPARE(info.id, 12);
    QCOMPARE(info.portName, QString("/dev/serial/by-id/usb-RS485-if00"));
    QCOMPARE(info.baudRateIndex, 2);
    QCOMPARE(info.dataFrameIndex, 4);
    QVERIFY(!d.search.isVisible());
}

void TestSearch::watchAllTakesEveryRowOrTheSelected()
{
    Dialog d;
    d.port()->setEditText("/dev/ttyUSB3");
    QVector<LineFile::Line> watched;
    connect(&d.search, &Search::watchRequested, this, [&](const LineFile::Line &line) { watched << line; });
    d.add(record(12, 2, 4));
    d.add(record(3, 0, 0));
    d.add(record(7, 1, 2));
    auto *watchAll = d.widget<QPushButton>("pushButton_watchAll");
    watchAll->click();
    QCOMPARE(watched.size(), 1);
    QCOMPARE(watched.at(0).portName, QString("/dev/ttyUSB3"));
    QCOMPARE(LineFile::text(watched.at(0)), QString("# RUVI line: the port, then one transmitter a line\n"
                                                    "port=/dev/ttyUSB3\n"
                                                    "id=12,baud=38400,frame=O81\n"
                                                    "id=3,baud=9600,frame=N81\n"
                                                    "id=7,baud=19200,frame=E81\n"));
    d.table()->selectRow(2);
    watchAll->click();
    QCOMPARE(watched.size(), 2);
    QCOMPARE(watched.at(1).devices.size(), 1);
    QCOMPARE(watched.at(1).devices.at(0).id, 7);
    QCOMPARE(d.connections()->size(), 0);
}

void TestSearch::editedCellsLeaveControls_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("ID not a number") << 0 << "twelve";
    QTest::newRow("ID empty") << 0 << "";
    QTest::newRow("unlisted baud rate") << 1 << "4800";
    QTest::newRow("unlisted data frame") << 2 << "N, 7, 1";
}

void TestSearch::editedCellsLeaveControls()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    Dialog d;
    d.add(record(12, 2, 4));
    d.add(record(7, 3, 1));
    d.table()->selectRow(0);
    d.table()->item(1, column)->setText(text);
    d.table()->selectRow(1);

    // The edited cell's control keeps row 0's value; the others take row 1's.
    QCOMPARE(d.id()->value(), column == 0 ? 12 : 7);
    QCOMPARE(d.baud()->currentIndex(), column == 1 ? 2 : 3);
    QCOMPARE(d.frame()->currentIndex(), column == 2 ? 4 : 1);
}

void TestSearch::scanListsDevicesAndStopKeepsRows()
{
    ScriptedPeer peer(devicesAt({1, 3}, 50));
    Dialog d;
    d.add(record(99, 0, 0));
    d.progress()->setValue(55);
    d.scan(peer.port());

    QCOMPARE(d.searchButton()->text(), QString("Stop"));
    QVERIFY(!d.port()->isEnabled() && !d.baud()->isEnabled() && !d.frame()->isEnabled());
    QVERIFY(!d.connectButton()->isEnabled());
    QVERIFY(d.id()->isEnabled() && d.table()->isEnabled());
    QCOMPARE(d.table()->rowCount(), 0);

    // Stop while the first device is being read (any of its three requests, as late as the test
    // thread gets to it): its row still comes, and no probe follows.
    QVERIFY(QTest::qWaitFor([&] { return peer.requests().size() >= 2; }));
    d.searchButton()->click();
    QCOMPARE(d.searchButton()->text(), QString("Stop"));
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(d.table()->rowCount(), 1);
    QCOMPARE(d.row(0), (QStringList{"1", "38400", "O, 8, 1", "HTX-40", "SN1"}));
    QCOMPARE(d.progress()->value(), 0);
    QCOMPARE(peer.requests().size(), 1 + 3);

    // A new scan starts on the next press and empties the table first.
    d.searchButton()->click();
    QCOMPARE(d.table()->rowCount(), 0);
    QTRY_COMPARE(d.table()->rowCount(), 1);
    d.searchButton()->click();
    QTRY_VERIFY(d.isIdle());
}

void TestSearch::closingStopsScan_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close") << false;
    QTest::newRow("Escape") << true;
}

void TestSearch::closingStopsScan()
{
    QFETCH(bool, escape);
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{}; });
    Dialog d;
    d.search.show();
    d.scan(peer.port());
    QTRY_VERIFY_WITH_TIMEOUT(peer.requests().size() > 10, 20000); // eleven silent probes
    if (escape)
        QTest::keyClick(&d.search, Qt::Key_Escape);
    else
        d.search.close();

    QVERIFY(!d.search.isVisible());
    QTRY_VERIFY(d.isIdle());
    const int sent = peer.requests().size();
    QTest::qWait(50);
    QCOMPARE(peer.requests().size(), sent);
    QVERIFY(sent < SearchThread::probesPerScan);
}

void TestSearch::unopenablePortShowsErrorThenIdle()
{
    Dialog d;
    {
        const ModalBoxes boxes;
        d.scan("/dev/ruvi-no-such-port");
        QTRY_VERIFY(!boxes.seen().isEmpty());
        QCOMPARE(boxes.seen(), QStringList{"Error: /dev/ruvi-no-such-port can't open: No such file or directory. Is "
                                           "the adapter plugged in? [OK]"});
    }
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(d.table()->rowCount(), 0);
    QCOMPARE(d.status()->text(),
             QString("/dev/ruvi-no-such-port can't open: No such file or directory. Is the adapter plugged in?"));

    // A later scan of a good port runs normally.
    QVector<DeviceConfig> devices(2);
    devices[0].id = 2;
    devices[0].model = "HTX-40";
    devices[0].serial = "A-0002";
    devices[1].id = 9;
    devices[1].frame = 2;
    devices[1].model = "HTX-41";
    devices[1].serial = "A-0009";
    Simulator simulator(devices, QuickSim::options());
    QVERIFY(simulator.start());
    d.scan(simulator.portPath());
    QTRY_COMPARE_WITH_TIMEOUT(d.table()->rowCount(), 2, 20000); // seven silent probes first
    d.searchButton()->click();
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(d.row(0), (QStringList{"2", "9600", "N, 8, 1", "HTX-40", "A-0002"}));
    QCOMPARE(d.row(1), (QStringList{"9", "9600", "E, 8, 1", "HTX-41", "A-0009"}));
}

void TestSearch::portListSaysWhatPortsAre()
{
    Dialog d;
    d.search.getPort();
    const auto *model = qobject_cast<const QStandardItemModel *>(d.port()->model());
    QVERIFY(model);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers.append(model->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(headers, (QStringList{"Port", "Description", "Manufacturer", "Stable name"}));
    const QList<PortEntry> host = PortList::available();
    QCOMPARE(model->rowCount(), host.size());
    for (int row = 0; row < host.size(); ++row) {
        const PortEntry &port = host.at(row);
        const QStringList cells{port.name, port.description, port.manufacturer, port.stableName};
        for (int c = 0; c < cells.size(); ++c)
            QCOMPARE(model->item(row, c)->text(), cells.at(c));
        QCOMPARE(d.port()->itemText(row), port.name);
    }

    // Refresh reads the list again and keeps a typed path, and the scan's progress.
    d.port()->setEditText("/dev/serial/by-id/usb-RS485-if00");
    d.progress()->setValue(40);
    d.widget<QPushButton>("pushButton_refresh")->click();
    QCOMPARE(d.port()->currentText(), QString("/dev/serial/by-id/usb-RS485-if00"));
    QCOMPARE(model->rowCount(), host.size());
    QCOMPARE(d.progress()->value(), 40);
    if (host.size() > 1) {
        d.port()->setCurrentIndex(1);
        d.widget<QPushButton>("pushButton_refresh")->click();
        QCOMPARE(d.port()->currentText(), host.at(1).name);
    }
}

void TestSearch::quickScanBeginsAtDialogThenLastConnection()
{
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    Simulator simulator({simulated(9, 9600, "N81", "A-0009")}, options);
    QVERIFY(simulator.start());
    Dialog d;
    QVERIFY(!d.search.lastConnection());
    d.firstId()->setValue(1);
    d.lastId()->setValue(3);
    // Nothing answers in the range: the allowance only costs time.
    d.allowance()->setValue(QuickScanOptions::defaultTurnaroundMs);

    // A connection at 19200 E81 is the last one used ...
    d.port()->setEditText(simulator.portPath());
    d.baud()->setCurrentText("19200");
    d.frame()->setCurrentText("E, 8, 1");
    d.search.show();
    d.connectButton()->click();
    QCOMPARE(d.connections()->size(), 1);
    const std::optional<ConnectInfo> last = d.search.lastConnection();
    QVERIFY(last);
    QCOMPARE(last->baudRateIndex, 1);
    QCOMPARE(last->dataFrameIndex, 2);

    // ... and the dialog now shows 38400 O81: those first, then the last connection's, then
    // 9600 N81, then the rest of the grid, each line setting once, with IDs 1 to 3.
    d.search.show();
    d.baud()->setCurrentText("38400");
    d.frame()->setCurrentText("O, 8, 1");
    d.searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 60000);
    const QVector<int> passes{38400, 19200, 9600,  9600,  9600,   19200,  19200, 38400,
                              38400, 57600, 57600, 57600, 115200, 115200, 115200};
    QStringList expected;
    for (const int baud : passes)
        for (int id = 1; id <= 3; ++id)
            expected.append(QString("%1 %2").arg(baud).arg(id));
    // The simulator logs a probe when its thread gets to it, which may be after the scan's wait.
    QTRY_COMPARE(probesOnLine(options.logPath), expected);
    QCOMPARE(d.table()->rowCount(), 0);
    QCOMPARE(d.progress()->value(), 100);

    // A last connection set from outside (as a stored one would be) takes the second place.
    d.search.setLastConnection(ConnectInfo{1, simulator.portPath(), 4, 5});
    d.searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 60000);
    QTRY_COMPARE(probesOnLine(options.logPath).size(), 2 * expected.size());
    const QStringList again = probesOnLine(options.logPath).mid(expected.size());
    QCOMPARE(again.mid(0, 6), (QStringList{"38400 1", "38400 2", "38400 3", "115200 1", "115200 2", "115200 3"}));
}

void TestSearch::threeDevicesEachListedOnce()
{
    // A pseudo-terminal drops parity: each device answers in all three passes of its baud rate.
    QTemporaryDir dir;
    Simulator simulator({simulated(1, 9600, "N81", "A-0001"), simulated(17, 38400, "O81", "A-0017"),
                         simulated(200, 115200, "E82", "A-0200")},
                        QuickSim::options(dir.filePath("frames.log")));
    QVERIFY(simulator.start());
    Dialog d;
    d.tryOnly({"9600", "38400", "115200"}, {"None", "Even", "Odd"});
    d.lastId()->setValue(200);
    // The devices answer at once: the shortest allowance leaves more room than the machine needs.
    d.allowance()->setValue(LineOptions::minReplyTimeoutMs);
    d.scan(simulator.portPath());
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 300000);
    QCOMPARE(d.table()->rowCount(), 3);
    QCOMPARE(d.row(0), (QStringList{"1", "9600", "N, 8, 1", "HTX-40", "A-0001"}));
    QCOMPARE(d.row(1), (QStringList{"17", "38400", "O, 8, 1", "HTX-40", "A-0017"}));
    QCOMPARE(d.row(2), (QStringList{"200", "115200", "E, 8, 2", "HTX-40", "A-0200"}));
    QVERIFY2(d.status()->text().startsWith("3 devices found in "), qPrintable(d.status()->text()));
}

void TestSearch::lateDeviceFoundWithTheReplyTimeout()
{
    DeviceConfig late = simulated(4, 9600, "N81", "A-0004");
    late.turnaroundMs = 100;
    Simulator simulator({late}, QuickSim::options());
    QVERIFY(simulator.start());
    Dialog d;
    d.tryOnly({"9600"}, {"None"});
    d.firstId()->setValue(4);
    d.lastId()->setValue(4);

    // The standard allowance: its reply comes after the probe has given up.
    d.allowance()->setValue(d.allowance()->minimum());
    QCOMPARE(d.allowance()->text(), QString("Standard (20 ms for a scan)"));
    d.scan(simulator.portPath());
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 60000);
    QCOMPARE(d.table()->rowCount(), 0);

    d.allowance()->setValue(400);
    d.scan(simulator.portPath());
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 60000);
    QCOMPARE(d.table()->rowCount(), 1);
    QCOMPARE(d.row(0).at(4), QString("A-0004"));
}

void TestSearch::sameDeviceListedOnce()
{
    Dialog d;
    d.add(device(5, "A"));
    d.add(device(5, "A", 2)); // another pass; the record is the same device's
    d.add(device(5, "B"));
    d.add(device(6, "A"));
    d.add(device(6, "A"));
    QCOMPARE(d.table()->rowCount(), 3);
    QCOMPARE(d.row(0).at(4), QString("A"));
    QCOMPARE(d.row(0).at(1), QString("9600"));
    QCOMPARE(d.row(1).mid(0, 1) + d.row(1).mid(4), (QStringList{"5", "B"}));
    QCOMPARE(d.row(2).mid(0, 1) + d.row(2).mid(4), (QStringList{"6", "A"}));
}

void TestSearch::statusShowsLineIdFoundAndTimeLeft()
{
    ScriptedPeer peer(devicesAt({1}));
    Dialog d;
    d.scan(peer.port());
    const QRegularExpression tried(
        QString("^ID (\\d+) at 9600 N, 8, 1 %1 1 device found %1 (\\d+):(\\d\\d) left$").arg(QChar(0x00B7)));
    QRegularExpressionMatch match;
    QTRY_VERIFY_WITH_TIMEOUT((match = tried.match(d.status()->text())).hasMatch(), 20000);
    // The time left is the waits of the probes from the one shown on, should none answer.
    const ScanPlan plan = ScanPlan::quick(d.search.quickScanOptions(), ScanSetting{}, std::nullopt);
    const int id = match.captured(1).toInt();
    const qint64 msLeft = plan.silentMs() - (id - 1) * plan.probeWait(ScanSetting{}).totalMs();
    QCOMPARE(match.captured(2).toInt() * 60 + match.captured(3).toInt(), int((msLeft + 999) / 1000));
    d.searchButton()->click();
    QTRY_VERIFY(d.isIdle());
    QVERIFY2(QRegularExpression("^1 device found in 0:\\d\\d$").match(d.status()->text()).hasMatch(),
             qPrintable(d.status()->text()));
}

void TestSearch::stopEndsQuickScanAtOnce()
{
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{}; });
    Dialog d;
    d.scan(peer.port());
    QTRY_VERIFY(peer.requests().size() >= 3);
    const int beforeStop = peer.requests().size();
    d.searchButton()->click();
    // No later than the end of the probe under way.
    QTRY_VERIFY_WITH_TIMEOUT(d.isIdle(), 2000);
    const int sent = peer.requests().size();
    QVERIFY(sent <= beforeStop + 1);
    QTest::qWait(100);
    QCOMPARE(peer.requests().size(), sent);
}

void TestSearch::fullScanKeepsItsOrder()
{
    // The dialog's settings and the options leave the full scan as it is: 9600 N81 first, from
    // ID 1, whatever the dialog shows.
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    Simulator simulator({simulated(3, 9600, "N81", "A-0003")}, options);
    QVERIFY(simulator.start());
    Dialog d;
    d.baud()->setCurrentText("57600");
    d.firstId()->setValue(3);
    d.tryOnly({"57600"}, {"Odd"});
    d.port()->setEditText(simulator.portPath());
    d.fullScanButton()->click();
    QCOMPARE(d.searchButton()->text(), QString("Stop"));
    QVERIFY(!d.fullScanButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(d.table()->rowCount(), 1, 20000);
    d.searchButton()->click();
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(probesOnLine(options.logPath).mid(0, 3), (QStringList{"9600 1", "9600 2", "9600 3"}));
}

void TestSearch::enterConnects_data()
{
    QTest::addColumn<QString>("chosen"); // "", "typed 12", "typed 1" (the ID shown), "port", "row"
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("id"); // 0: nothing emitted
    QTest::newRow("nothing chosen, on Search") << ""
                                               << "pushButton_search" << int(Qt::Key_Return) << 0;
    QTest::newRow("nothing chosen, on the ID") << ""
                                               << "spinBox_deviceID" << int(Qt::Key_Return) << 0;
    QTest::newRow("nothing chosen, on the table") << ""
                                                  << "tableWidget" << int(Qt::Key_Enter) << 0;
    QTest::newRow("ID typed") << "typed 12"
                              << "spinBox_deviceID" << int(Qt::Key_Return) << 12;
    QTest::newRow("ID typed as shown") << "typed 1"
                                       << "spinBox_deviceID" << int(Qt::Key_Enter) << 1;
    QTest::newRow("ID typed, on the port") << "typed 12"
                                           << "ComboBox_port" << int(Qt::Key_Return) << 12;
    // The fault: Enter did nothing after typing the port alone.
    QTest::newRow("port typed, on the port") << "port"
                                             << "ComboBox_port" << int(Qt::Key_Return) << 1;
    QTest::newRow("row selected, on the table") << "row"
                                                << "tableWidget" << int(Qt::Key_Return) << 7;
    QTest::newRow("row selected, on Search") << "row"
                                             << "pushButton_search" << int(Qt::Key_Return) << 7;
}

void TestSearch::enterConnects()
{
    QFETCH(QString, chosen);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, id);
    Dialog d;
    d.port()->setEditText("/dev/ruvi-typed");
    d.add(record(7, 3, 2));
    d.search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.search));
    if (chosen.startsWith("typed")) {
        QLineEdit *edit = d.id()->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, chosen.section(' ', 1));
    } else if (chosen == "port") {
        d.port()->lineEdit()->selectAll();
        QTest::keyClicks(d.port()->lineEdit(), "/dev/ruvi-typed");
    } else if (chosen == "row") {
        d.table()->selectRow(0);
    }
    QWidget *target = d.widget<QWidget>(qPrintable(focus));
    if (auto *box = qobject_cast<QComboBox *>(target))
        target = box->lineEdit();
    if (auto *spin = qobject_cast<QSpinBox *>(target))
        target = spin->findChild<QLineEdit *>();
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(d.searchButton()->text(), QString("Search")); // never a scan
    if (id == 0) {
        QTest::qWait(50);
        QVERIFY(d.connections()->isEmpty());
        QVERIFY(d.search.isVisible());
        return;
    }
    QCOMPARE(d.connections()->size(), 1);
    const ConnectInfo info = emittedInfo(d.connections());
    QCOMPARE(info.id, id);
    QCOMPARE(info.portName, QString("/dev/ruvi-typed"));
    QCOMPARE(info.baudRateIndex, chosen == "row" ? 3 : 0);
    QCOMPARE(info.dataFrameIndex, chosen == "row" ? 2 : 0);
    QVERIFY(!d.search.isVisible());
}

void TestSearch::doubleClickConnects()
{
    Dialog d;
    d.port()->setEditText("/dev/ruvi-typed");
    d.add(record(12, 2, 4));
    d.add(record(7, 3, 1));
    d.search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.search));
    doubleClick(d.table(), 1);
    QCOMPARE(d.connections()->size(), 1);
    const ConnectInfo info = emittedInfo(d.connections());
    QCOMPARE(info.id, 7);
    QCOMPARE(info.baudRateIndex, 3);
    QCOMPARE(info.dataFrameIndex, 1);
    QVERIFY(!d.search.isVisible());
}

void TestSearch::doubleClickDuringScanConnectsOnceStopped()
{
    ScriptedPeer peer(devicesAt({1}));
    Dialog d;
    d.search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.search));
    d.scan(peer.port());
    QTRY_COMPARE_WITH_TIMEOUT(d.table()->rowCount(), 1, 20000);
    doubleClick(d.table(), 0);
    // The scan holds the port: it stops first, then the connection goes ahead.
    QTRY_COMPARE(d.connections()->size(), 1);
    QVERIFY(d.isIdle());
    const ConnectInfo info = emittedInfo(d.connections());
    QCOMPARE(info.id, 1);
    QCOMPARE(info.portName, peer.port());
    QCOMPARE(info.baudRateIndex, 2);
    QCOMPARE(info.dataFrameIndex, 4);
    QVERIFY(!d.search.isVisible());
}

void TestSearch::serialNumberShowsWhole()
{
    // More rows than the table shows, so its scroll bar takes its share of the width too.
    Dialog d;
    for (int address = 1; address <= 8; ++address)
        d.add(SearchResult{address, 0, 0, "HTX-40-ABCDEFGHI",
                           QString("2024-0815-ABCD%1").arg(address, 2, 10, QChar('0'))});
    d.search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.search));
    QTableWidget *table = d.table();
    QTRY_VERIFY(table->verticalScrollBar()->isVisible());
    const QAbstractItemView *view = table;
    QVERIFY2(table->columnWidth(serialColumnIndex) >= view->sizeHintForColumn(serialColumnIndex),
             qPrintable(QString("%1 < %2")
                            .arg(table->columnWidth(serialColumnIndex))
                            .arg(view->sizeHintForColumn(serialColumnIndex))));
    QVERIFY(table->columnViewportPosition(serialColumnIndex) + table->columnWidth(serialColumnIndex) <=
            table->viewport()->width());
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
