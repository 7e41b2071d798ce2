// What the program remembers from one start to the next: two windows built one after the other
// on one temporary settings folder, and stored values that cannot be used.
#include "chartmenu.h"
#include "connectrig.h"
#include "line/lineoptions.h"
#include "linemonitor.h"
#include "rememberedsettings.h"
#include "search.h"
#include "timechart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using FileDialog = RememberedSettings::FileDialog;

namespace {

// Every remembered item as text, for comparing all of them at once.
QMap<QString, QString> loaded()
{
    const RememberedSettings settings;
    QMap<QString, QString> items;
    const auto last = settings.lastConnection();
    items["connection"] = last ? QString("%1 %2 %3 %4")
                                     .arg(last->portName)
                                     .arg(last->id)
                                     .arg(last->baudRateIndex)
                                     .arg(last->dataFrameIndex)
                               : QString("none");
    items["logInterval"] = QString::number(settings.logInterval());
    const QuickScanOptions scan = settings.quickScanOptions();
    items["scanFirstId"] = QString::number(scan.firstId);
    items["scanLastId"] = QString::number(scan.lastId);
    QStringList rates;
    for (const int rate : scan.baudRates)
        rates << QString::number(rate);
    items["scanBaudRates"] = rates.join(' ');
    QStringList parities;
    for (const QSerialPort::Parity parity : scan.parities)
        parities << QString::number(parity);
    items["scanParities"] = parities.join(' ');
    items["scanStopAtFirst"] = scan.stopAtFirst ? "yes" : "no";
    const auto pause = settings.linePauseMs();
    items["pause"] = pause ? QString::number(*pause) : QString("none");
    const auto replyTimeout = settings.lineReplyTimeoutMs();
    items["replyTimeout"] = replyTimeout ? QString::number(*replyTimeout) : QString("none");
    items["saveRecordFolder"] = settings.folder(FileDialog::SaveRecord);
    items["chartImageFolder"] = settings.folder(FileDialog::ChartImage);
    return items;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rememberedAcrossStarts();
    void scanDialogFollowsThisRunsConnection();
    void unusableValueFallsBack_data();
    void unusableValueFallsBack();
    void scanAllowanceTakenOverOnce_data();
    void scanAllowanceTakenOverOnce();
    void unnamedProgramKeepsThemForTheRun();
    void noDocumentsFolder_data();
    void noDocumentsFolder();

private:
    std::unique_ptr<QTemporaryDir> settingsDir;
    QTemporaryDir files;
};

void TestSettings::initTestCase()
{
    QCoreApplication::setOrganizationName("Quillmarsh");
    QVERIFY(files.isValid());
    for (const char *folder : {"records", "exports", "frames", "images", "profiles"})
        QVERIFY(QDir(files.path()).mkpath(folder));
}

void TestSettings::init()
{
    settingsDir = std::make_unique<QTemporaryDir>();
    QVERIFY(settingsDir->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir->path());
}

void TestSettings::cleanup()
{
    QCoreApplication::setOrganizationName("Quillmarsh");
}

void TestSettings::rememberedAcrossStarts()
{
    DeviceConfig device = ConnectRig::device(3, 2);
    device.id = 7;
    device.baud = 19200;
    device.frame = 2;
    Simulator sim({device}, QuickSim::options());
    QVERIFY(sim.start());
    const QString dir = files.path();
    QRect mainPlace;
    QRect monitorPlace;
    const QuickScanOptions defaults;

    {
        auto window = ConnectRig::window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->move(60, 40);
        mainPlace = window->geometry();
        child<QAction>(window.get(), "LogInterval_30_Sec")->trigger();

        // The scan options as the dialog leaves them, whether it scanned or not.
        ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuConnect")->trigger(); },
                              [](QWidget *dialog) {
                                  child<QSpinBox>(dialog, "spinBox_firstId")->setValue(3);
                                  child<QSpinBox>(dialog, "spinBox_lastId")->setValue(40);
                                  child<QCheckBox>(dialog, "checkBox_baud115200")->setChecked(false);
                                  child<QCheckBox>(dialog, "checkBox_baud9600")->setChecked(false);
                                  child<QCheckBox>(dialog, "checkBox_parityOdd")->setChecked(false);
                                  child<QCheckBox>(dialog, "checkBox_stopAtFirst")->setChecked(true);
                                  // The line's reply timeout, set in the scan dialog.
                                  child<QSpinBox>(dialog, "spinBox_replyTimeout")->setValue(55);
                              });
        int replyTimeoutInLineOptions = 0;
        ConnectRig::withModal([&] { child<QAction>(window.get(), "MenuLineOptions")->trigger(); },
                              [&](QWidget *dialog) {
                                  replyTimeoutInLineOptions = child<QSpinBox>(dialog, "spinBoxReplyTimeout")->value();
                                  child<QSpinBox>(dialog, "spinBoxPause")->setValue(35);
                                  dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                              });
        QCOMPARE(replyTimeoutInLineOptions, 55);

        window->connect(ConnectRig::lineOf(sim.portPath(), 7, 19200, 2));
        QVERIFY(window->isConnected());
        window->setSaveFileQuery([&](QWidget *, const QString &caption, const QString &, const QString &) {
            return dir + (caption == "Save record file"     ? "/records/r.csv"
                          : caption == "Export full record" ? "/exports/e.csv"
                                                            : "/profiles/p.json");
        });
        child<QAction>(window.get(), "menuSave_record")->trigger();
        child<QAction>(window.get(), "menuExport_full_record")->trigger();
        child<QAction>(window.get(), "MenuSaveConfiguration")->trigger();
        QVERIFY(QFileInfo::exists(dir + "/profiles/p.json"));

        auto *monitor = window->findChild<LineMonitor *>();
        child<QAction>(window.get(), "MenuLineMonitor")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(monitor));
        monitor->setGeometry(200, 150, 500, 300);
        monitorPlace = monitor->geometry();
        monitor->setSaveFileQuery([&](QWidget *, const QString &) { return dir + "/frames/f.txt"; });
        monitor->save();
        ChartMenu *chartMenu = window->chart().menu();
        chartMenu->setSaveFileQuery(
            [&](QWidget *, const QString &, const QString &, const QString &) { return dir + "/images/c.png"; });
        chartMenu->saveImageAction()->trigger();

        window->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
        QVERIFY(window->close());
    }
    QVERIFY(!QSettings().contains("scan/turnaroundMs"));
    // A new start: nothing of the first run's but what is stored.

    auto window = ConnectRig::window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->geometry(), mainPlace);
    QCOMPARE(window->recordInterval(), 30);
    QVERIFY(child<QAction>(window.get(), "LogInterval_30_Sec")->isChecked());
    QVERIFY(!child<QAction>(window.get(), "LogInterval_1_Sec")->isChecked());
    auto *search = window->findChild<Search *>();
    QCOMPARE(search->scanLine().options().pauseMs, 35);
    QCOMPARE(search->scanLine().options().replyTimeoutMs, 55);
    QCOMPARE(child<QSpinBox>(search, "spinBox_replyTimeout")->value(), 55);
    QCOMPARE(child<QComboBox>(search, "ComboBox_port")->currentText(), sim.portPath());
    QCOMPARE(child<QComboBox>(search, "ComboBox_baudRate")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(search, "ComboBox_dataFrame")->currentIndex(), 2);
    QCOMPARE(child<QSpinBox>(search, "spinBox_deviceID")->value(), 7);
    // The quick scan tries it right after the dialog's own line.
    QVERIFY(search->lastConnection());
    QCOMPARE(search->lastConnection()->portName, sim.portPath());
    QCOMPARE(search->lastConnection()->id, 7);
    const QuickScanOptions scan = search->quickScanOptions();
    QCOMPARE(scan.firstId, 3);
    QCOMPARE(scan.lastId, 40);
    QCOMPARE(scan.baudRates, (QVector<int>{19200, 38400, 57600}));
    QCOMPARE(scan.parities, (QVector<QSerialPort::Parity>{QSerialPort::NoParity, QSerialPort::EvenParity}));
    QVERIFY(scan.stopAtFirst != defaults.stopAtFirst);
    // The reply timeout is the scan's allowance.
    QCOMPARE(scan.turnaroundMs, 55);

    // Each file dialog opens in the folder of its own last file.
    window->connect(ConnectRig::lineOf(sim.portPath(), 7, 19200, 2));
    QVERIFY(window->isConnected());
    QStringList proposed;
    // The record's dialogs propose a name in the folder, Save configuration the folder alone.
    window->setSaveFileQuery([&](QWidget *, const QString &caption, const QString &path, const QString &) {
        proposed << (caption == "Save configuration" ? path : folderOf(path));
        return QString();
    });
    window->setOpenFileQuery([&](QWidget *, const QString &, const QString &folder, const QString &) {
        proposed << folder;
        return QString();
    });
    child<QAction>(window.get(), "menuSave_record")->trigger();
    child<QAction>(window.get(), "menuExport_full_record")->trigger();
    child<QAction>(window.get(), "MenuSaveConfiguration")->trigger();
    child<QAction>(window.get(), "MenuApplyConfiguration")->trigger();
    // Save configuration and Apply configuration share theirs.
    QCOMPARE(proposed, (QStringList{dir + "/records", dir + "/exports", dir + "/profiles", dir + "/profiles"}));
    auto *monitor = window->findChild<LineMonitor *>();
    QString monitorFolder;
    monitor->setSaveFileQuery([&](QWidget *, const QString &folder) {
        monitorFolder = folder;
        return QString();
    });
    monitor->save();
    QCOMPARE(monitorFolder, dir + "/frames");
    QString imageFolder;
    window->chart().menu()->setSaveFileQuery([&](QWidget *, const QString &, const QString &folder, const QString &) {
        imageFolder = folder;
        return QString();
    });
    window->chart().menu()->saveImageAction()->trigger();
    QCOMPARE(imageFolder, dir + "/images");

    // The line monitor opens where it was, not beside the window.
    child<QAction>(window.get(), "MenuLineMonitor")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    QCOMPARE(monitor->geometry(), monitorPlace);
    window->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
}

// The fault: started with one line remembered, connected elsewhere (as `ruvi --port` does), F3
// opened the dialog at the remembered line, and Connect went there.
void TestSettings::scanDialogFollowsThisRunsConnection()
{
    DeviceConfig remembered = ConnectRig::device(3, 2);
    remembered.id = 7;
    remembered.baud = 19200;
    remembered.frame = 2;
    DeviceConfig other = ConnectRig::device(3, 2);
    other.id = 1;
    Simulator sim({remembered, other}, QuickSim::options());
    QVERIFY(sim.start());
    {
        auto window = ConnectRig::window();
        window->connect(ConnectRig::lineOf(sim.portPath(), 7, 19200, 2));
        QVERIFY(window->isConnected());
        window->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
        QVERIFY(window->close());
    }
    auto window = ConnectRig::window();
    window->connect(ConnectRig::lineOf(sim.portPath(), 1, 9600, 0));
    QVERIFY(window->isConnected());
    auto *search = window->findChild<Search *>();
    QCOMPARE(child<QComboBox>(search, "ComboBox_port")->currentText(), sim.portPath());
    QCOMPARE(child<QComboBox>(search, "ComboBox_baudRate")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(search, "ComboBox_dataFrame")->currentIndex(), 0);
    QCOMPARE(child<QSpinBox>(search, "spinBox_deviceID")->value(), 1);
    QCOMPARE(search->lastConnection()->id, 1);
    window->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
}

void TestSettings::unusableValueFallsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("fallingBack");

    const QStringList connection{"connection"};
    QTest::newRow("ID 0") << "connection/id" << QVariant("0") << connection;
    QTest::newRow("ID 248") << "connection/id" << QVariant("248") << connection;
    QTest::newRow("ID with a sign") << "connection/id" << QVariant("+5") << connection;
    QTest::newRow("baud rate 4800") << "connection/baudRate" << QVariant("4800") << connection;
    QTest::newRow("baud rate as an index") << "connection/baudRate" << QVariant("1") << connection;
    QTest::newRow("frame X81") << "connection/dataFrame" << QVariant("X81") << connection;
    QTest::newRow("no port") << "connection/port" << QVariant("") << connection;
    QTest::newRow("log interval 20") << "record/logInterval" << QVariant("20") << QStringList{"logInterval"};
    QTest::newRow("log interval -10") << "record/logInterval" << QVariant("-10") << QStringList{"logInterval"};
    QTest::newRow("log interval as a list")
        << "record/logInterval" << QVariant(QStringList{"10", "30"}) << QStringList{"logInterval"};
    QTest::newRow("first ID 0") << "scan/firstId" << QVariant("0") << QStringList{"scanFirstId"};
    QTest::newRow("last ID 300") << "scan/lastId" << QVariant("300") << QStringList{"scanLastId"};
    QTest::newRow("baud rates with 4800") << "scan/baudRates" << QVariant("19200 4800") << QStringList{"scanBaudRates"};
    QTest::newRow("baud rate twice") << "scan/baudRates" << QVariant("19200 19200") << QStringList{"scanBaudRates"};
    QTest::newRow("parity mark") << "scan/parities" << QVariant("even mark") << QStringList{"scanParities"};
    QTest::newRow("stop at first: yes") << "scan/stopAtFirst" << QVariant("yes") << QStringList{"scanStopAtFirst"};
    QTest::newRow("reply timeout 4 ms") << "line/replyTimeoutMs" << QVariant("4") << QStringList{"replyTimeout"};
    QTest::newRow("reply timeout 2001 ms") << "line/replyTimeoutMs" << QVariant("2001") << QStringList{"replyTimeout"};
    QTest::newRow("pause 201 ms") << "line/pauseBetweenRequestsMs" << QVariant("201") << QStringList{"pause"};
    QTest::newRow("pause 1.5 ms") << "line/pauseBetweenRequestsMs" << QVariant("1.5") << QStringList{"pause"};
    QTest::newRow("folder gone") << "folders/chartImage" << QVariant("/nonexistent/ruvi")
                                 << QStringList{"chartImageFolder"};
    QTest::newRow("relative folder") << "folders/saveRecord" << QVariant("records") << QStringList{"saveRecordFolder"};
}

void TestSettings::unusableValueFallsBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QStringList, fallingBack);

    const QMap<QString, QString> defaults = loaded();
    QCOMPARE(defaults["connection"], QString("none"));
    {
        // A usable value for every item, none of them the default.
        QSettings stored;
        stored.setValue("connection/port", "/dev/ttyUSB3");
        stored.setValue("connection/id", "12");
        stored.setValue("connection/baudRate", "38400");
        stored.setValue("connection/dataFrame", "O82");
        stored.setValue("record/logInterval", "600");
        stored.setValue("scan/firstId", "2");
        stored.setValue("scan/lastId", "9");
        stored.setValue("scan/baudRates", "19200 115200");
        stored.setValue("scan/parities", "odd");
        stored.setValue("scan/stopAtFirst", "true");
        stored.setValue("line/pauseBetweenRequestsMs", "120");
        stored.setValue("line/replyTimeoutMs", "150");
        stored.setValue("folders/chartImage", files.path() + "/images");
        stored.setValue("folders/saveRecord", files.path() + "/records");
    }
    QMap<QString, QString> expected = loaded();
    for (auto item = expected.cbegin(); item != expected.cend(); ++item)
        QVERIFY2(item.value() != defaults[item.key()], qPrintable(item.key()));
    QCOMPARE(expected["connection"], QString("/dev/ttyUSB3 12 2 5"));

    QSettings().setValue(key, value);
    for (const QString &item : fallingBack)
        expected[item] = defaults[item];
    QCOMPARE(loaded(), expected);
}

void TestSettings::scanAllowanceTakenOverOnce_data()
{
    QTest::addColumn<QVariant>("allowance");    // as the scan kept it before
    QTest::addColumn<QVariant>("replyTimeout"); // the line's, when stored
    QTest::addColumn<QString>("taken");

    QTest::newRow("150 ms chosen") << QVariant("150") << QVariant() << "150";
    // Every scan kept it, so the standard was no choice: the line keeps each request's own.
    QTest::newRow("the standard 20 ms") << QVariant("20") << QVariant() << "none";
    QTest::newRow("reply timeout set") << QVariant("150") << QVariant("300") << "300";
    QTest::newRow("reply timeout standard") << QVariant("150") << QVariant("0") << "0";
    QTest::newRow("201 ms") << QVariant("201") << QVariant() << "none";
    QTest::newRow("not a number") << QVariant("fast") << QVariant() << "none";
}

void TestSettings::scanAllowanceTakenOverOnce()
{
    QFETCH(QVariant, allowance);
    QFETCH(QVariant, replyTimeout);
    QFETCH(QString, taken);
    {
        QSettings stored;
        stored.setValue("scan/turnaroundMs", allowance);
        if (replyTimeout.isValid())
            stored.setValue("line/replyTimeoutMs", replyTimeout);
    }
    QCOMPARE(loaded()["replyTimeout"], taken);
    QVERIFY(!QSettings().contains("scan/turnaroundMs"));

    // Once: set to the standard afterwards, it stays so.
    RememberedSettings().setLineReplyTimeoutMs(0);
    QCOMPARE(loaded()["replyTimeout"], QString("0"));
}

void TestSettings::noDocumentsFolder_data()
{
    QTest::addColumn<bool>("documents");
    QTest::newRow("Documents there") << true;
    // The dialogs opened in the working directory, and the monitor proposed "Documents" as the
    // file's name.
    QTest::newRow("no Documents") << false;
}

void TestSettings::noDocumentsFolder()
{
    QFETCH(bool, documents);
    QTemporaryDir home;
    if (documents)
        QVERIFY(QDir(home.path()).mkdir("Documents"));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    const QString folder = RememberedSettings().folder(FileDialog::LineMonitorSave);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(folder, documents ? home.filePath("Documents") : home.path());
}

void TestSettings::unnamedProgramKeepsThemForTheRun()
{
    QSettings().setValue("record/logInterval", "60");
    QCoreApplication::setOrganizationName(QString());
    {
        RememberedSettings unnamed;
        QCOMPARE(unnamed.logInterval(), 1);
        unnamed.setLinePauseMs(80);
        QCOMPARE(unnamed.linePauseMs(), 80);
    }
    QCOMPARE(RememberedSettings().linePauseMs(), std::nullopt);
    QCoreApplication::setOrganizationName("Quillmarsh");
    QCOMPARE(RememberedSettings().linePauseMs(), std::nullopt);
    QCOMPARE(RememberedSettings().logInterval(), 60);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
