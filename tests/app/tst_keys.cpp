// The window from the keyboard: mnemonics on every menu and menu item, the shortcuts, and the
// quantity names explained in their tooltips.
#include "liverig.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void mnemonics_data();
    void mnemonics();
    void shortcutTriggersAction_data();
    void shortcutTriggersAction();
    void quantityTooltips_data();
    void quantityTooltips();
};

void TestKeys::mnemonics_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("menu bar") << "menubar";
    const Main window;
    for (const QMenu *menu : window.findChildren<QMenu *>())
        QTest::newRow(qPrintable(menu->title().remove('&'))) << menu->objectName();
}

// Within one menu no two items share a mnemonic.
void TestKeys::mnemonics()
{
    QFETCH(QString, menu);
    Main window;
    QStringList taken;
    for (QAction *action : LiveRig::child<QWidget>(&window, qPrintable(menu))->actions()) {
        if (action->isSeparator())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        QVERIFY2(!key.isEmpty(), qPrintable(action->text()));
        const QString name = key.toString();
        QVERIFY2(!taken.contains(name), qPrintable(action->text() + " repeats " + name));
        taken << name;
    }
    QVERIFY(!taken.isEmpty());
}

void TestKeys::shortcutTriggersAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Save record") << "menuSave_record" << QKeySequence(QKeySequence::Save);
    // Where the platform has a Quit key of its own; Ctrl+Q everywhere.
    if (!QKeySequence::keyBindings(QKeySequence::Quit).isEmpty())
        QTest::newRow("Exit") << "MenuExit" << QKeySequence(QKeySequence::Quit);
    QTest::newRow("Exit, Ctrl+Q") << "MenuExit" << QKeySequence("Ctrl+Q");
    QTest::newRow("Connect") << "MenuConnect" << QKeySequence("F3");
    QTest::newRow("Disconnect") << "MenuDisconnect" << QKeySequence("F4");
}

void TestKeys::shortcutTriggersAction()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, key);
    QVERIFY(!key.isEmpty());
    Main window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy triggered(LiveRig::child<QAction>(&window, qPrintable(action)), &QAction::triggered);

    // From the page, not the menu bar: the keys work wherever the focus is in the window.
    QWidget *page = LiveRig::child<QWidget>(&window, "tabWidget");
    page->setFocus();
    const QStringList opened = LiveRig::modalsOpenedBy([&] { QTest::keySequence(page, key); });
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(opened, action == "MenuConnect" ? QStringList{"DeviceScan"} : QStringList());
}

void TestKeys::quantityTooltips_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("frost point") << 3 << 0 << "labelMeasureTitle_4"
                                 << "FPTemp: frost point temperature (℃)";
    QTest::newRow("humidity") << 3 << 0 << "labelMeasureTitle_2"
                              << "RelHum: relative humidity (%)";
    QTest::newRow("enthalpy, imperial") << 3 << 1 << "labelMeasureTitle_9"
                                        << "SpEnth: specific enthalpy (BTU/lb)";
    QTest::newRow("wet bulb") << 3 << 0 << "labelMeasureTitle_5"
                              << "WBTemp: wet bulb temperature (℃)";
    QTest::newRow("dew point product's PPMv") << 9 << 0 << "labelMeasureTitle_5"
                                              << "PPM(v): parts per million by volume (PPMv)";
    QTest::newRow("OUT1 in the legend") << 3 << 0 << "labelChannel1"
                                        << "Temp (T): temperature (℃)";
    QTest::newRow("OUT2 in the legend, imperial") << 3 << 1 << "labelChannel2"
                                                  << "RelHum (RH): relative humidity (%)";
}

void TestKeys::quantityTooltips()
{
    QFETCH(int, type);
    QFETCH(int, units);
    QFETCH(QString, label);
    QFETCH(QString, tooltip);
    LiveRig::Connected rig(LiveRig::device(type, 2));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    // As a unit Apply that succeeded does.
    rig.window().setUnit(units);
    QCOMPARE(LiveRig::child<QLabel>(&rig.window(), qPrintable(label))->toolTip(), tooltip);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
