// Device > Save configuration... and Apply configuration... against the simulated transmitter:
// the file dialogs replaced by the test, the box with the differences answered by it.
#include "line/frame.h"
#include "liverig.h"
#include "model/constant.h"
#include "settings/profile.h"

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

// A window connected to the simulated transmitter, and a profile file for it to apply.
class ApplyRig
{
public:
    bool start(const QByteArray &profile, QString *error)
    {
        path = dir.filePath("site.json");
        if (!writeFile(path, profile) || !rig.connect(error))
            return false;
        rig.window().setOpenFileQuery(
            [this](QWidget *, const QString &, const QString &, const QString &) { return path; });
        return true;
    }

    // Device > Apply configuration..., each box answered so; the boxes.
    QStringList apply(QMessageBox::StandardButton answer)
    {
        return answering(answer, [this] { trigger(rig.window(), "MenuApplyConfiguration"); });
    }

    LiveRig::Connected rig;
    QTemporaryDir dir;
    QString path;
};

} // namespace

class TestProfiles : public QObject
{
    Q_OBJECT

private slots:
    void saveReadsTheDeviceAfresh();
    void applyShowsTheDifferencesThenWrites();
    void nothingWritten_data();
    void nothingWritten();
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
    // Typed without a suffix: saved with ".json", so that Apply's dialog lists it.
    window.setSaveFileQuery([&](QWidget *, const QString &title, const QString &, const QString &) {
        caption = title;
        return dir.filePath("site");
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
    ApplyRig apply;
    QString error;
    QVERIFY2(apply.start(changingProfile, &error), qPrintable(error));
    Main &window = apply.rig.window();
    const QStringList boxes = apply.apply(QMessageBox::Apply);
    QCOMPARE(boxes, QStringList{"Apply configuration: Write these settings of " + apply.path + " to device 1? | " +
                                "unit: Metric -> Imperial\nalarm_setpoint: 80 -> 30.5\n"
                                "out1_quantity: Temp (T) -> RelHum (RH)\n\n"
                                "The Modbus ID and line settings stay as they are."});
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("site.json applied to device 1: Unit, Alarm, Output1 written and read back"));

    const Simulator &sim = apply.rig.simulator();
    QCOMPARE(sim.registerWord(1, Constant::phyUnit), std::optional<quint16>(1));
    QCOMPARE(sim.registerWord(1, Constant::ch1_phyQuantity), std::optional<quint16>(1));
    QCOMPARE(sim.registerWord(1, Constant::address485), std::optional<quint16>(1));
    // The pages, the units and the legend show what the device holds now, and the polling goes on.
    QCOMPARE(window.deviceModel().configuration.alarm->setpoint, std::optional<float>(30.5f));
    QCOMPARE(child<QComboBox>(&window, "comBoxUnitSelection")->currentIndex(), 1);
    QCOMPARE(child<QLabel>(&window, "labelMeasureUnit_1")->text(), Constant::measureImperialUnit.at(0));
    QCOMPARE(child<QLabel>(&window, "labelChannel1")->text(), QString("OUT1 RelHum (RH)"));
    const int polls = apply.rig.readsAt(Constant::tempFloat);
    QTRY_VERIFY(apply.rig.readsAt(Constant::tempFloat) > polls);
}

void TestProfiles::nothingWritten_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("box"); // its start; empty: no box
    QTest::addColumn<QString>("status");
    QTest::newRow("cancelled") << changingProfile << int(QMessageBox::Cancel)
                               << "Apply configuration: Write these settings"
                               << "Configuration not applied";
    QTest::newRow("malformed") << QByteArray(R"({"format": "ruvi-profile", "version": 1,
        "settings": {"unit": 1, "colour": 2}})")
                               << int(QMessageBox::Ok)
                               << "Error: The configuration was not applied: PATH: unknown setting \"colour\""
                               << QString();
    QTest::newRow("does not fit") << QByteArray(R"({"format": "ruvi-profile", "version": 1,
        "settings": {"unit": 1, "out1_range": "0 ~ 10 V"}})")
                                  << int(QMessageBox::Ok)
                                  << "Error: The configuration was not applied to device 1: the profile does not fit: "
                                     "out1_range: \"0 ~ 10 V\" is not 4 ~ 20 mA or 0"
                                  << QString();
    QTest::newRow("nothing differs") << QByteArray(R"({"format": "ruvi-profile", "version": 1,
        "settings": {"filter": "Light", "modbus_id": 9}})")
                                     << int(QMessageBox::Ok) << QString()
                                     << "device 1 holds the configuration of site.json already";
}

void TestProfiles::nothingWritten()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(QString, status);
    ApplyRig apply;
    QString error;
    QVERIFY2(apply.start(profile, &error), qPrintable(error));
    const QString before = apply.rig.window().statusBar()->currentMessage();
    const int writes = writesIn(apply.rig.requests());

    const QStringList boxes = apply.apply(QMessageBox::StandardButton(answer));
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY2(boxes.first().startsWith(QString(box).replace("PATH", apply.path)), qPrintable(boxes.first()));
    QCOMPARE(apply.rig.window().statusBar()->currentMessage(), status.isEmpty() ? before : status);
    QCOMPARE(writesIn(apply.rig.requests()), writes);
    const int polls = apply.rig.readsAt(Constant::tempFloat);
    QTRY_VERIFY(apply.rig.readsAt(Constant::tempFloat) > polls);
}

QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
