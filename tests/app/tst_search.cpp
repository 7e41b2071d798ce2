#include "constant.h"
#include "scriptedpeer.h"
#include "search.h"
#include "simulator.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using Piece = ScriptedPeer::Piece;

namespace {

// Room for a loaded machine that keeps the peer from answering for tens of milliseconds, ten
// times the information replies' 50 ms delay among them. A silent ID costs the whole probe wait.
constexpr SearchThread::Timings loadTolerantTimings{{10, 0, 100}, {10, 0, 500}};

int registerOf(const QByteArray &request)
{
    return (quint8(request.at(2)) << 8) | quint8(request.at(3));
}

// Transmitters at the given IDs, each storing its ID with 38400 baud and "O, 8, 1"; each reply to
// an information request after delayMs, so that a test can act while a device is read.
ScriptedPeer::Script devicesAt(QVector<int> ids, int delayMs = 0)
{
    return [ids, delayMs](const QByteArray &request) -> QList<Piece> {
        const int id = quint8(request.at(0));
        if (!ids.contains(id))
            return {};
        switch (registerOf(request)) {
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

SearchResult record(int address, int baudIndex, int frameIndex)
{
    return SearchResult{address, baudIndex, frameIndex, "HTX-40", "SN1"};
}

// The dialog as a test drives it: through its widgets, found by their names.
struct Dialog
{
    Dialog() { search.setScanTimings(loadTolerantTimings); }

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
    bool isIdle() { return searchButton()->text() == "Search" && connectButton()->isEnabled() && port()->isEnabled(); }

    Search search;
};

// Closes the next message box once it is up, keeping its title and text.
struct BoxWatcher
{
    BoxWatcher()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
            timer.stop();
        });
        timer.start();
    }

    QTimer timer;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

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
    void editedCellsLeaveControls_data();
    void editedCellsLeaveControls();
    void scanListsDevicesAndStopKeepsRows();
    void closingStopsScan_data();
    void closingStopsScan();
    void unopenablePortShowsErrorThenIdle();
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
        BoxWatcher box;
        d.scan("/dev/ruvi-no-such-port");
        QTRY_VERIFY(!box.text.isEmpty());
        QCOMPARE(box.title, QString("Error"));
        QCOMPARE(box.text,
                 QString("/dev/ruvi-no-such-port can't open: No such file or directory. Is the adapter plugged in?"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(d.table()->rowCount(), 0);

    // A later scan of a good port runs normally.
    QVector<DeviceConfig> devices(2);
    devices[0].id = 2;
    devices[0].model = "HTX-40";
    devices[0].serial = "A-0002";
    devices[1].id = 9;
    devices[1].frame = 2;
    devices[1].model = "HTX-41";
    devices[1].serial = "A-0009";
    SimulatorOptions options;
    options.turnaroundMs = 0;
    options.lineDelay = false;
    Simulator simulator(devices, options);
    QVERIFY(simulator.start());
    d.scan(simulator.portPath());
    QTRY_COMPARE_WITH_TIMEOUT(d.table()->rowCount(), 2, 20000); // seven silent probes first
    d.searchButton()->click();
    QTRY_VERIFY(d.isIdle());
    QCOMPARE(d.row(0), (QStringList{"2", "9600", "N, 8, 1", "HTX-40", "A-0002"}));
    QCOMPARE(d.row(1), (QStringList{"9", "9600", "E, 8, 1", "HTX-41", "A-0009"}));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
