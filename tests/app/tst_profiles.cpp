// Device > Save configuration... and Apply configuration... against the simulated transmitter:
// the file dialogs replaced by the test, the box with the differences answered by it.
#include "constant.h"
#include "frame.h"
#include "profile.h"
#include "tst_live_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

using LiveRig::child;

namespace {

// The writes (functions 6 and 16) among the requests the device received.
int writesIn(const QList<QByteArray> &requests)
{
    int count = 0;
    for (const QByteArray &request : requests) {
        const quint8 function = quint8(request.at(1));
        count += function == Frame::writeSingle || function == Frame::writeMultiple ? 1 : 0;
    }
    return count;
}

// Runs action and answers each message box that opens meanwhile with the given button (a box
// without it, with its first); returns each box as "title: text | informative text".
QStringList answering(QMessageBox::StandardButton answer, const std::function<void()> &action)
{
    QStringList boxes;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes << QString("%1: %2 | %3").arg(box->windowTitle(), box->text(), box->informativeText());
        QAbstractButton *button = box->button(answer);
        (button ? button : box->buttons().first())->click();
    });
    answerer.start(10);
    action();
    return boxes;
}

void trigger(Main &window, const char *action)
{
    child<QAction>(&window, action)->trigger();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray changingProfile = R"({"format": "ruvi-profile", "version": 1, "settings": {
    "unit": "Imperial", "alarm_setpoint": 30.5, "out1_quantity": "RH", "filter": "Light", "modbus_id": 9}})";

} // namespace

class TestProfiles : public QObject
{
    Q_OBJECT

private slots:
    void saveReadsTheDeviceAfresh();
    void applyShowsTheDifferencesThenWrites();
    void cancelWritesNothing();
    void malformedProfile();
};

void TestProfiles::saveReadsTheDeviceAfresh()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    // Written by an Apply, not yet read back into the window's pages.
    child<QComboBox>(&window, "comBoxFilter")->setCurrentIndex(3);
    child<QPushButton>(&window, "btnApplyFilter")->click();
    QTRY_COMPARE(window.statusBar()->currentMessage(), QString("Setting Filter Success"));
    QCOMPARE(window.deviceModel().display.filter, quint16(1));

    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    QString caption;
    window.setSaveFileQuery([&](QWidget *, const QString &title, const QString &, const QString &) {
        caption = title;
        return path;
    });
    const QStringList boxes = answering(QMessageBox::Ok, [&] { trigger(window, "MenuSaveConfiguration"); });
    QCOMPARE(boxes, QStringList());
    QCOMPARE(caption, QString("Save configuration"));
    QCOMPARE(window.statusBar()->currentMessage(), QString("Configuration of device 1 saved to site.json"));

    const auto profile = Profile::load(path, &error);
    QVERIFY2(profile, qPrintable(error));
    QCOMPARE(profile->settings.value("filter").toString(), QString("Heavy"));
    QCOMPARE(profile->settings.value("modbus_id").toInt(), 1);
    QCOMPARE(profile->device.value("productType").toInt(), 3);
    // The page shows what was saved, and the polling goes on.
    QCOMPARE(window.deviceModel().display.filter, quint16(3));
    const int polls = rig.readsAt(Constant::tempFloat);
    QTRY_VERIFY(rig.readsAt(Constant::tempFloat) > polls);
}

void TestProfiles::applyShowsTheDifferencesThenWrites()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    QVERIFY(writeFile(path, changingProfile));
    window.setOpenFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return path; });

    const QStringList boxes = answering(QMessageBox::Apply, [&] { trigger(window, "MenuApplyConfiguration"); });
    QCOMPARE(boxes, QStringList{"Apply configuration: Write these settings of " + path + " to device 1? | " +
                                "unit: Metric -> Imperial\nalarm_setpoint: 80 -> 30.5\n"
                                "out1_quantity: Temp (T) -> RelHum (RH)\n\n"
                                "The Modbus ID and line settings stay as they are."});
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("site.json applied to device 1: Unit, Alarm, Output1 written and read back"));

    const Simulator &sim = rig.simulator();
    QCOMPARE(sim.registerWord(1, Constant::phyUnit), std::optional<quint16>(1));
    QCOMPARE(sim.registerWord(1, Constant::ch1_phyQuantity), std::optional<quint16>(1));
    QCOMPARE(sim.registerWord(1, Constant::address485), std::optional<quint16>(1));
    QCOMPARE(window.deviceModel().configuration.alarm->setpoint, std::optional<float>(30.5f));
    QCOMPARE(child<QComboBox>(&window, "comBoxUnitSelection")->currentIndex(), 1);
    QCOMPARE(child<QLabel>(&window, "labelMeasureUnit_1")->text(), Constant::measureImperialUnit.at(0));
    QCOMPARE(child<QLabel>(&window, "labelChannel1")->text(), QString("OUT1 RelHum (RH)"));
    const int polls = rig.readsAt(Constant::tempFloat);
    QTRY_VERIFY(rig.readsAt(Constant::tempFloat) > polls);
}

void TestProfiles::cancelWritesNothing()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    QVERIFY(writeFile(path, changingProfile));
    window.setOpenFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return path; });

    const int writes = writesIn(rig.requests());
    const QStringList boxes = answering(QMessageBox::Cancel, [&] { trigger(window, "MenuApplyConfiguration"); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(window.statusBar()->currentMessage(), QString("Configuration not applied"));
    QCOMPARE(writesIn(rig.requests()), writes);
    QCOMPARE(rig.simulator().registerWord(1, Constant::phyUnit), std::optional<quint16>(0));
}

void TestProfiles::malformedProfile()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    QVERIFY(writeFile(path, R"({"format": "ruvi-profile", "version": 1, "settings": {"unit": 1, "colour": 2}})"));
    window.setOpenFileQuery([&](QWidget *, const QString &, const QString &, const QString &) { return path; });

    const int writes = writesIn(rig.requests());
    const QStringList boxes = answering(QMessageBox::Ok, [&] { trigger(window, "MenuApplyConfiguration"); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(
        boxes.first().startsWith("Error: The configuration was not applied: " + path + ": unknown setting \"colour\""),
        qPrintable(boxes.first()));
    QCOMPARE(writesIn(rig.requests()), writes);
}

QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
