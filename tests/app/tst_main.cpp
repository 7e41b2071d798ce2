#include "mainwindow.h"
#include "modalboxes.h"
#include "model/constant.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// The main window as it stands after start-up and before any connection.
class TestMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void measurementLabelsHidden();
    void factoryPagesRemovedButAlive();
    void noWarningWhileBuilding();
    void slotBoundOnce_data();
    void slotBoundOnce();
    void noUnlistedSlotsByName();
    void guardedHandlerDoesNothing_data();
    void guardedHandlerDoesNothing();
    void logInterval_data();
    void logInterval();
    void spinBoxRange_data();
    void spinBoxRange();
    void decimalPointUnderCommaLocale();
    void exitClosesWindow_data();
    void exitClosesWindow();
    void helpAboutShowsDialog();

private:
    template <typename T> T *child(const char *name) const;
    // Runs action; any modal window that it opens is noted and closed so the test cannot hang.

    std::unique_ptr<Main> window;
    QStringList messages;
};

namespace {

QStringList *captured = nullptr;

void capture(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (captured && type != QtDebugMsg && type != QtInfoMsg)
        captured->append(message);
}

// QObject::receivers is protected; a pointer to it taken through a subclass may be called on any
// object.
struct Receivers : QObject
{
    static int count(const QObject *sender, const char *signal) { return (sender->*(&Receivers::receivers))(signal); }
};

// The slots that the form binds by name: sender, its signal, the slot.
struct Binding
{
    const char *sender;
    const char *signal;
    const char *slot;
};

const Binding bindings[] = {
    {"MenuConnect", "triggered()", "on_MenuConnect_triggered()"},
    {"MenuDisconnect", "triggered()", "on_MenuDisconnect_triggered()"},
    {"MenuAbout", "triggered()", "on_MenuAbout_triggered()"},
    {"MenuLineMonitor", "triggered()", "on_MenuLineMonitor_triggered()"},
    {"MenuLineOverview", "triggered()", "on_MenuLineOverview_triggered()"},
    {"MenuLineOptions", "triggered()", "on_MenuLineOptions_triggered()"},
    {"MenuSaveConfiguration", "triggered()", "on_MenuSaveConfiguration_triggered()"},
    {"MenuApplyConfiguration", "triggered()", "on_MenuApplyConfiguration_triggered()"},
    {"menuSave_record", "triggered()", "on_menuSave_record_triggered()"},
    {"menuExport_full_record", "triggered()", "on_menuExport_full_record_triggered()"},
    {"tabWidget", "currentChanged(int)", "on_tabWidget_currentChanged(int)"},
    {"btnDisplayMode", "clicked()", "on_btnDisplayMode_clicked()"},
    {"btnUnitSelection", "clicked()", "on_btnUnitSelection_clicked()"},
    {"btnTempOffset", "clicked()", "on_btnTempOffset_clicked()"},
    {"btnRelHumOffset", "clicked()", "on_btnRelHumOffset_clicked()"},
    {"btnMobusConnect", "clicked()", "on_btnMobusConnect_clicked()"},
    {"btnAlarm", "clicked()", "on_btnAlarm_clicked()"},
    {"btnApplyOut1", "clicked()", "on_btnApplyOut1_clicked()"},
    {"btnApplyOut2", "clicked()", "on_btnApplyOut2_clicked()"},
    {"btnApplyOut3", "clicked()", "on_btnApplyOut3_clicked()"},
    {"btnApplyFilter", "clicked()", "on_btnApplyFilter_clicked()"},
    {"btnApplyAnalogCalib", "clicked()", "on_btnApplyAnalogCalib_clicked()"},
};

const char *const logIntervalActions[] = {"LogInterval_1_Sec", "LogInterval_10_Sec", "LogInterval_30_Sec",
                                          "LogInterval_1_Min", "LogInterval_10_Min"};

QStringList measurementLabelNames()
{
    QStringList names;
    for (const char *kind : {"Title", "Value", "Unit"})
        for (int n = 1; n <= 9; ++n)
            names << QString("labelMeasure%1_%2").arg(kind).arg(n);
    return names;
}

} // namespace

template <typename T> T *TestMain::child(const char *name) const
{
    T *object = window->findChild<T *>(name);
    if (!object)
        qFatal("no child %s", name);
    return object;
}

void TestMain::init()
{
    messages.clear();
    captured = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    window = std::make_unique<Main>();
    qInstallMessageHandler(previous);
    captured = nullptr;
}

void TestMain::cleanup()
{
    window.reset();
}

void TestMain::startState()
{
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1"));
    QCOMPARE(window->statusBar()->currentMessage(), QString("Ready"));
    QCOMPARE(window->size(), QSize(850, 730));
    QVERIFY(!window->isConnected());

    const auto tabs = child<QTabWidget>("tabWidget");
    QCOMPARE(tabs->count(), 4);
    const QStringList texts{"   Measurement   ", "   Configuration   ", "   Display   ", "   Device Info   "};
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(tabs->tabText(i), texts[i]);
    QCOMPARE(tabs->currentIndex(), 0);

    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(window->windowType(), Qt::Window);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
}

void TestMain::measurementLabelsHidden()
{
    for (const QString &name : measurementLabelNames())
        QVERIFY2(child<QLabel>(qPrintable(name))->isHidden(), qPrintable(name));
    for (const char *legend : {"labelChannel1", "labelChannel2", "label_5", "label_3"})
        QVERIFY2(!child<QLabel>(legend)->isHidden(), legend);
}

void TestMain::factoryPagesRemovedButAlive()
{
    const auto tabs = child<QTabWidget>("tabWidget");
    for (const char *page : {"tab_5", "tab_6", "tab_7"})
        QCOMPARE(tabs->indexOf(child<QWidget>(page)), -1);

    QCOMPARE(child<QComboBox>("comBoxPCBType")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("comBoxCountChannel")->currentText(), QString("2 channels"));
    QCOMPARE(child<QComboBox>("comBoxCountPoint")->currentText(), QString("3 points"));
    const auto table = child<QTableWidget>("tableWidget");
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->columnCount(), 3);
}

void TestMain::noWarningWhileBuilding()
{
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void TestMain::slotBoundOnce_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    for (const Binding &b : bindings)
        QTest::newRow(b.slot) << QString(b.sender) << QByteArray(b.signal) << QByteArray(b.slot);
}

void TestMain::slotBoundOnce()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    QObject *object = window->findChild<QObject *>(sender);
    QVERIFY(object);
    const QByteArray signalCode = QByteArray::number(QSIGNAL_CODE) + signal;
    const QByteArray slotCode = QByteArray::number(QSLOT_CODE) + slot;

    // Taking the window's connections off shows how many of the sender's receivers they were.
    const int before = Receivers::count(object, signalCode);
    QObject::disconnect(object, signalCode, window.get(), slotCode);
    QCOMPARE(before - Receivers::count(object, signalCode), 1);
}

void TestMain::noUnlistedSlotsByName()
{
    QSet<QByteArray> listed;
    for (const Binding &b : bindings)
        listed << b.slot;
    const QMetaObject *meta = window->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QByteArray signature = meta->method(i).methodSignature();
        if (signature.startsWith("on_"))
            QVERIFY2(listed.contains(signature), signature);
    }
}

void TestMain::guardedHandlerDoesNothing_data()
{
    QTest::addColumn<QString>("sender");
    QTest::newRow("Device > Disconnect") << "MenuDisconnect";
    QTest::newRow("Function > Save record") << "menuSave_record";
    QTest::newRow("Function > Export full record...") << "menuExport_full_record";
    QTest::newRow("Device > Save configuration") << "MenuSaveConfiguration";
    QTest::newRow("Device > Apply configuration") << "MenuApplyConfiguration";
    QTest::newRow("page change") << "tabWidget";
    for (const Binding &b : bindings)
        if (QByteArray(b.sender).startsWith("btn"))
            QTest::newRow(b.sender) << b.sender;
}

void TestMain::guardedHandlerDoesNothing()
{
    QFETCH(QString, sender);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QObject *object = window->findChild<QObject *>(sender);
    QVERIFY(object);

    const QStringList opened = ModalBoxes::openedBy([&] {
        if (auto action = qobject_cast<QAction *>(object))
            action->trigger();
        else if (auto button = qobject_cast<QAbstractButton *>(object))
            button->click();
        else
            for (int page : {1, 2, 3, 0})
                qobject_cast<QTabWidget *>(object)->setCurrentIndex(page);
        QTest::qWait(50);
    });

    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(", ")));
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1"));
    QCOMPARE(window->statusBar()->currentMessage(), QString("Ready"));
    QVERIFY(!window->isConnected());
}

void TestMain::logInterval_data()
{
    QTest::addColumn<QList<int>>("picks");
    QTest::newRow("600 Samples") << QList<int>{4};
    QTest::newRow("each in turn") << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("the checked one again stays checked") << QList<int>{2, 2};
    QTest::newRow("back to 1 Sample") << QList<int>{3, 0};
}

void TestMain::logInterval()
{
    QFETCH(QList<int>, picks);
    QList<QAction *> actions;
    for (const char *name : logIntervalActions)
        actions << child<QAction>(name);

    QCOMPARE(window->recordInterval(), 1);
    QVERIFY(actions[0]->isChecked());
    for (int pick : picks) {
        actions[pick]->trigger();
        QCOMPARE(window->recordInterval(), Constant::logInterval[pick]);
        for (int i = 0; i < actions.size(); ++i)
            QCOMPARE(actions[i]->isChecked(), i == pick);
    }
}

void TestMain::spinBoxRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("start");
    QTest::newRow("temperature offset") << "doubleSpinBoxTempOffset" << -100.0 << 100.0 << 0.0;
    QTest::newRow("humidity offset") << "doubleSpinBoxRelHumOffset" << -100.0 << 100.0 << 0.0;
    QTest::newRow("device ID") << "spinBoxDeviceID" << 1.0 << 247.0 << 1.0;
    QTest::newRow("setpoint") << "spinBoxSetpoint" << -99999.0 << 99999.0 << 0.0;
    QTest::newRow("hysteresis") << "spinBoxHysteresis" << 0.0 << 99999.0 << 0.0;
    QTest::newRow("delay") << "spinBoxDelay" << 0.0 << 3600.0 << 0.0;
    for (const char *scale :
         {"spinBoxHighScaleOut1", "spinBoxLowScaleOut1", "spinBoxHighScaleOut2", "spinBoxLowScaleOut2"})
        QTest::newRow(scale) << scale << -99999.0 << 99999.0 << 0.0;
}

void TestMain::spinBoxRange()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, start);
    auto box = child<QAbstractSpinBox>(qPrintable(name));
    QCOMPARE(box->property("value").toDouble(), start);
    QCOMPARE(box->property("minimum").toDouble(), minimum);
    QCOMPARE(box->property("maximum").toDouble(), maximum);

    box->setProperty("value", maximum + 1000);
    QCOMPARE(box->property("value").toDouble(), maximum);
    box->setProperty("value", minimum - 1000);
    QCOMPARE(box->property("value").toDouble(), minimum);
}

void TestMain::decimalPointUnderCommaLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    Main german;
    QLocale::setDefault(previous);

    for (const char *name : {"doubleSpinBoxTempOffset", "doubleSpinBoxRelHumOffset"}) {
        auto box = german.findChild<QDoubleSpinBox *>(name);
        QVERIFY(box);
        box->setValue(-12.3);
        QCOMPARE(box->text(), QString("-12.3"));
        QCOMPARE(box->valueFromText("45.6"), 45.6);
    }
}

void TestMain::exitClosesWindow_data()
{
    QTest::addColumn<bool>("shortcut");
    QTest::newRow("Function > Exit") << false;
    QTest::newRow("Ctrl+Q") << true;
}

void TestMain::exitClosesWindow()
{
    QFETCH(bool, shortcut);
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (shortcut)
        QTest::keyClick(child<QTabWidget>("tabWidget"), Qt::Key_Q, Qt::ControlModifier);
    else
        child<QAction>("MenuExit")->trigger();
    QVERIFY(!window->isVisible());
}

void TestMain::helpAboutShowsDialog()
{
    const QStringList opened = ModalBoxes::openedBy([&] { child<QAction>("MenuAbout")->trigger(); });
    QCOMPARE(opened, QStringList{"About RUVI UI"});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
