// The settings fields that show values read from the device, against the simulated transmitter:
// a value that did not come is never shown or written as one, and a field left as it was loaded
// writes back exactly what the device holds; a value beyond its field shows as the nearest one,
// marked, and is not written until the user changes it.

#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "line/frame.h"
#include "liverig.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "model/values.h"
#include "quiet.h"
#include "words.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include <limits>

using LiveRig::child;

Q_DECLARE_METATYPE(Fault)

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void unreadFloatIsNeverWritten_data();
    void unreadFloatIsNeverWritten();
    void untouchedFieldWritesTheDevicesValue_data();
    void untouchedFieldWritesTheDevicesValue();
    void valueBeyondItsFieldIsNotWritten_data();
    void valueBeyondItsFieldIsNotWritten();
};

namespace {

// The write requests among those the device received: everything but reads and the unlock.
QList<QByteArray> writes(const LiveRig::Connected &rig)
{
    QList<QByteArray> found;
    for (const QByteArray &request : rig.requests()) {
        const int reg = Words::registerOf(request);
        if (quint8(request.at(1)) != Frame::readHolding && reg != Constant::mainFunction)
            found << request;
    }
    return found;
}

using Values::WordOrder;

QVector<quint16> floatWords(float first, float second)
{
    return Values::floatToWords(first, WordOrder::CDAB) + Values::floatToWords(second, WordOrder::CDAB);
}

// The two floats the device holds at reg.
QPair<float, float> heldFloats(const Simulator &sim, int id, int reg)
{
    const QVector<quint16> words = sim.registerWords(id, reg, 4).value_or(QVector<quint16>(4, 0xFFFF));
    QByteArray reply("\x01\x03\x08", 3);
    for (quint16 word : words)
        reply.append(char(word >> 8)).append(char(word & 0xFF));
    return {Values::floatAt(reply, 0, WordOrder::CDAB).value_or(0),
            Values::floatAt(reply, 1, WordOrder::CDAB).value_or(0)};
}

} // namespace

void TestFields::unreadFloatIsNeverWritten_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("unread"); // the spin boxes the failed read leaves unread
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("named"); // what the refusal names

    const QStringList alarm{"spinBoxSetpoint", "spinBoxHysteresis"};
    const QStringList scales{"spinBoxHighScaleOut1", "spinBoxLowScaleOut1"};
    QTest::newRow("setpoint refused") << int(Constant::setpoint) << Fault::Exception << 1 << alarm << "btnAlarm"
                                      << "Setpoint was not read";
    QTest::newRow("setpoint garbled") << int(Constant::setpoint) << Fault::Garbage << 1 << alarm << "btnAlarm"
                                      << "Setpoint was not read";
    QTest::newRow("scale refused") << int(Constant::ch1_upperMeasRange) << Fault::Exception << 2 << scales
                                   << "btnApplyOut1"
                                   << "OUT1 High Scale was not read";
    QTest::newRow("scale garbled") << int(Constant::ch1_upperMeasRange) << Fault::Garbage << 2 << scales
                                   << "btnApplyOut1"
                                   << "OUT1 High Scale was not read";
}

void TestFields::unreadFloatIsNeverWritten()
{
    QFETCH(int, reg);
    QFETCH(Fault, fault);
    QFETCH(int, page);
    QFETCH(QStringList, unread);
    QFETCH(QString, button);
    QFETCH(QString, named);

    DeviceConfig config = LiveRig::device(Constant::prodM47Curr, 2);
    config.fault = fault;
    config.faultRegister = reg;
    LiveRig::Connected rig(config);
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    child<QTabWidget>(&window, "tabWidget")->setCurrentIndex(page);
    // The page read fails at the same register, and leaves the fields unread as the connection did.
    const int readsBefore = rig.readsAt(reg);
    QTRY_VERIFY(rig.readsAt(reg) > readsBefore);
    for (const QString &name : unread) {
        const auto box = child<QSpinBox>(&window, qPrintable(name));
        QCOMPARE(box->text().trimmed(), QString());
        QCOMPARE(box->toolTip(), QString("not read"));
    }

    const QStringList boxes = ModalBoxes::openedBy([&] {
        child<QPushButton>(&window, qPrintable(button))->click();
        QVERIFY(Quiet::staysFor([&] { return int(writes(rig).size()); }));
    });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(named) && boxes.first().contains("page again"), qPrintable(boxes.first()));
    QCOMPARE(writes(rig), QList<QByteArray>());

    // Once the device answers again, switching to the page reads the values, and Apply writes.
    rig.simulator().setFault(rig.id(), Fault::None);
    child<QTabWidget>(&window, "tabWidget")->setCurrentIndex(0);
    child<QTabWidget>(&window, "tabWidget")->setCurrentIndex(page);
    QTRY_VERIFY(child<QSpinBox>(&window, qPrintable(unread.first()))->toolTip().isEmpty());
    child<QPushButton>(&window, qPrintable(button))->click();
    QTRY_VERIFY(!writes(rig).isEmpty());
}

void TestFields::untouchedFieldWritesTheDevicesValue_data()
{
    QTest::addColumn<int>("reg");     // the pair of floats under test
    QTest::addColumn<QString>("box"); // the spin box of the first
    QTest::addColumn<float>("held");  // what the device holds there
    QTest::addColumn<int>("typed");   // typed into the box before Apply; 0: left as loaded
    QTest::addColumn<QString>("button");
    QTest::addColumn<float>("written");

    QTest::newRow("setpoint 12.7 untouched, delay changed")
        << int(Constant::setpoint) << "spinBoxSetpoint" << 12.7f << 0 << "btnAlarm" << 12.7f;
    QTest::newRow("high scale 100.5 untouched, quantity changed")
        << int(Constant::ch1_upperMeasRange) << "spinBoxHighScaleOut1" << 100.5f << 0 << "btnApplyOut1" << 100.5f;
    QTest::newRow("setpoint 12.7 changed to 15")
        << int(Constant::setpoint) << "spinBoxSetpoint" << 12.7f << 15 << "btnAlarm" << 15.0f;
}

void TestFields::untouchedFieldWritesTheDevicesValue()
{
    QFETCH(int, reg);
    QFETCH(QString, box);
    QFETCH(float, held);
    QFETCH(int, typed);
    QFETCH(QString, button);
    QFETCH(float, written);

    LiveRig::Connected rig(LiveRig::device(Constant::prodM47Volt, 2));
    // As another tool may have left the device: values the whole-number boxes cannot show, the
    // pair's second float as well.
    QVERIFY(rig.simulator().start());
    {
        SerialLine line;
        QVERIFY(line.open({rig.id(), rig.simulator().portPath(), 0, 0}));
        Requests device = line.requests(rig.id(), ConnectionSequence::defaultTimings());
        QVERIFY(device.unlock(AccessCode::defaultCode));
        QVERIFY(device.writeBlock(reg, floatWords(held, 2.5f)));
    }
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    const auto spin = child<QSpinBox>(&window, qPrintable(box));
    QCOMPARE(spin->value(), int(held));
    QCOMPARE(spin->toolTip(), "Read from the device: " + QString::number(double(held), 'g', 4));

    // Another field of the group changes, so that the Apply writes the whole group.
    const bool alarm = reg == Constant::setpoint;
    const auto delay = child<QSpinBox>(&window, "spinBoxDelay");
    const auto quantity = child<QComboBox>(&window, "comBoxPhyOut1");
    if (alarm)
        delay->setValue(delay->value() == 10 ? 11 : 10);
    else
        quantity->setCurrentIndex(quantity->currentIndex() == 1 ? 2 : 1);
    if (typed != 0)
        spin->setValue(typed);
    const QStringList boxes = ModalBoxes::openedBy([&] { child<QPushButton>(&window, qPrintable(button))->click(); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    const int otherReg = alarm ? Constant::delay : Constant::ch1_phyQuantity;
    const int otherValue = alarm ? delay->value() : quantity->currentIndex();
    QTRY_COMPARE(rig.simulator().registerWord(rig.id(), otherReg), std::optional<quint16>(otherValue));
    QCOMPARE(heldFloats(rig.simulator(), rig.id(), reg), (QPair<float, float>(written, 2.5f)));
}

void TestFields::valueBeyondItsFieldIsNotWritten_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("readText"); // how the tooltip tells it
    QTest::addColumn<double>("nearest");
    QTest::addColumn<double>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");

    QTest::newRow("RH offset -655.35") << "doubleSpinBoxRelHumOffset" << -655.35 << "-655.35" << -100.0 << -99.5
                                       << "btnRelHumOffset"
                                       << "Relative Humidity Offset";
    QTest::newRow("delay 65535") << "spinBoxDelay" << 65535.0 << "65535" << 3600.0 << 3599.0 << "btnAlarm"
                                 << "Alarm";
    QTest::newRow("device ID 0") << "spinBoxDeviceID" << 0.0 << "0" << 1.0 << 2.0 << "btnMobusConnect"
                                 << "Modbus connect";
    QTest::newRow("hysteresis -2.5") << "spinBoxHysteresis" << -2.5 << "-2.5" << 0.0 << 1.0 << "btnAlarm"
                                     << "Alarm";
    QTest::newRow("setpoint infinity") << "spinBoxSetpoint" << std::numeric_limits<double>::infinity() << "inf"
                                       << 99999.0 << 50.0 << "btnAlarm"
                                       << "Alarm";
    QTest::newRow("low scale -1e6") << "spinBoxLowScaleOut1" << -1e6 << "-1e+06" << -99999.0 << -99998.0
                                    << "btnApplyOut1"
                                    << "Output1";
}

void TestFields::valueBeyondItsFieldIsNotWritten()
{
    QFETCH(QString, box);
    QFETCH(double, read);
    QFETCH(QString, readText);
    QFETCH(double, nearest);
    QFETCH(double, typed);
    QFETCH(QString, button);
    QFETCH(QString, setting);

    LiveRig::Connected rig(LiveRig::device(Constant::prodM47Volt, 2));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    // The pages as a page read would bring them, with the one value beyond its field.
    ConfigurationValues config = window.deviceModel().configuration;
    DisplayValues display = window.deviceModel().display;
    if (box == "doubleSpinBoxRelHumOffset")
        config.relHumOffset = read;
    else if (box == "spinBoxDelay")
        config.alarm->delay = quint16(read);
    else if (box == "spinBoxDeviceID")
        config.modbus->address = quint16(read);
    else if (box == "spinBoxHysteresis")
        config.alarm->hysteresis = float(read);
    else if (box == "spinBoxSetpoint")
        config.alarm->setpoint = float(read);
    else
        display.out1->lowScale = float(read);
    window.setConfig(config);
    window.setDisplay(display);

    const auto field = child<QAbstractSpinBox>(&window, qPrintable(box));
    QCOMPARE(field->property("value").toDouble(), nearest);
    QVERIFY2(field->text().startsWith(QString::fromUtf8("⚠")), qPrintable(field->text()));
    QVERIFY2(field->toolTip().contains(readText), qPrintable(field->toolTip()));
    const int writesBefore = writes(rig).size();
    QStringList boxes = ModalBoxes::openedBy([&] {
        child<QPushButton>(&window, qPrintable(button))->click();
        QVERIFY(Quiet::staysFor([&] { return int(writes(rig).size()); }));
    });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(readText) && boxes.first().contains("Change the field"), qPrintable(boxes.first()));
    QCOMPARE(writes(rig).size(), writesBefore);

    // Changed by the user, the field loses its mark and the group goes out.
    field->setProperty("value", typed);
    QVERIFY(!field->text().startsWith(QString::fromUtf8("⚠")));
    // Every message shown: after a Modbus connect the one that the device answers at its new
    // address may follow the success at once.
    QStringList shown;
    const QObject watching; // goes before shown
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, &watching,
                     [&](const QString &message) { shown << message; });
    boxes = ModalBoxes::openedBy([&] {
        child<QPushButton>(&window, qPrintable(button))->click();
        QTRY_VERIFY2(shown.contains("Setting " + setting + " Success"), qPrintable(shown.join(" / ")));
    });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(", ")));
    QVERIFY(writes(rig).size() > writesBefore);
}

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
