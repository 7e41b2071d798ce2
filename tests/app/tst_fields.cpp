// The settings fields that show values read from the device, against the simulated transmitter:
// a value that did not come is never shown or written as one.

#include "constant.h"
#include "frame.h"
#include "tst_live_rig.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using LiveRig::child;

Q_DECLARE_METATYPE(Fault)

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void unreadFloatIsNeverWritten_data();
    void unreadFloatIsNeverWritten();
};

namespace {

// The write requests among those the device received: everything but reads and the unlock.
QList<QByteArray> writes(const LiveRig::Connected &rig)
{
    QList<QByteArray> found;
    for (const QByteArray &request : rig.requests()) {
        const int reg = (quint8(request.at(2)) << 8) | quint8(request.at(3));
        if (quint8(request.at(1)) != Frame::readHolding && reg != Constant::mainFunction)
            found << request;
    }
    return found;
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

    const QStringList boxes = LiveRig::modalsOpenedBy([&] {
        child<QPushButton>(&window, qPrintable(button))->click();
        QTest::qWait(300);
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

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
