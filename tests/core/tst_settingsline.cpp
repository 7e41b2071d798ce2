// Reading and writing a transmitter's settings over a line of the caller's own, against the
// simulated transmitter: reading writes nothing, writes go group by group and are read back,
// after a Modbus settings change at the device's new address and line.
#include "framelog.h"
#include "line/frame.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "settings/settingsline.h"
#include "simulator.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

SettingWrites::Change change(const QString &key, double value)
{
    return {WritableSettings::find(key), value};
}

// A simulated line with one transmitter (ID 1, 9600 N81) and its frame log, the settings line
// to it and the device as that read it.
class Session
{
public:
    explicit Session(const DeviceConfig &config = {}, quint16 accessCode = AccessCode::defaultCode)
    {
        SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
        options.accessCode = accessCode;
        sim = std::make_unique<Simulator>(QVector<DeviceConfig>{config}, options);
    }

    bool start(QString *error)
    {
        if (!sim->start(error) || !settings.open({1, sim->portPath(), 0, 0}, error))
            return false;
        device = settings.readDevice(error);
        return device.has_value();
    }

    // The changes planned and written.
    SettingsLine::Outcome write(const QVector<SettingWrites::Change> &changes)
    {
        const SettingWrites::Plan plan = SettingWrites::plan(changes, *device);
        if (!plan.ok())
            qFatal("not planned: %s%s", qPrintable(plan.notHeld), qPrintable(plan.notCarried));
        return settings.write(plan.groups, *device);
    }

    // The write requests (functions 6 and 16) the device received, the unlock's included.
    QList<QByteArray> writes() const
    {
        QList<QByteArray> found;
        for (const LoggedFrame &frame : readFrameLog(dir.filePath("frames.log")))
            if (frame.rx &&
                (quint8(frame.bytes.at(1)) == Frame::writeSingle || quint8(frame.bytes.at(1)) == Frame::writeMultiple))
                found << frame.bytes;
        return found;
    }

    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;
    // The connection sequence's waits: a reply ends each at once, a loaded machine has room.
    SettingsLine settings{AccessCode::defaultCode};
    std::optional<DeviceModel> device;
};

} // namespace

class TestSettingsLine : public QObject
{
    Q_OBJECT

private slots:
    void readingWritesNothing();
    void writesGroupsAndFollowsTheDevice();
    void refusedWriteEndsTheChain();
    void notUnlocked();
    void valueThatDoesNotReadBack();
};

void TestSettingsLine::readingWritesNothing()
{
    Session session;
    QString error;
    QVERIFY2(session.start(&error), qPrintable(error));
    DeviceModel &device = *session.device;
    QCOMPARE(device.configuration.modbus->address, quint16(1));
    device.configuration.unit = 9;
    QVERIFY2(session.settings.readPages(device, &error), qPrintable(error));
    QCOMPARE(device.configuration.unit, quint16(0));
    QCOMPARE(session.writes(), QList<QByteArray>());
}

void TestSettingsLine::writesGroupsAndFollowsTheDevice()
{
    Session session;
    QString error;
    QVERIFY2(session.start(&error), qPrintable(error));
    const SettingsLine::Outcome outcome = session.write({change("modbus_id", 9), change("baud", 1), change("frame", 2),
                                                         change("unit", 1), change("out2_low_scale", -5)});
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Done));
    QCOMPARE(outcome.written, (QStringList{"Unit", "Output2", "Modbus connect"}));
    // Read back at the new address and line.
    const ConnectInfo now = session.settings.info();
    QCOMPARE(QVector<int>({now.id, now.baudRateIndex, now.dataFrameIndex}), QVector<int>({9, 1, 2}));
    QCOMPARE(session.sim->lineSettings(9).value_or(QPair<int, int>()), (QPair<int, int>(19200, 2)));
    const DeviceModel &device = *session.device;
    QCOMPARE(device.configuration.modbus->address, quint16(9));
    QCOMPARE(device.configuration.unit, quint16(1));
    QCOMPARE(device.display.out2->lowScale, std::optional<float>(-5));
    QCOMPARE(session.sim->registerWord(9, Constant::phyUnit), std::optional<quint16>(1));
}

void TestSettingsLine::refusedWriteEndsTheChain()
{
    Session session;
    QString error;
    QVERIFY2(session.start(&error), qPrintable(error));
    const quint16 delay = *session.sim->registerWord(1, Constant::delay);
    // The simulated device takes offsets up to 100.00.
    const SettingsLine::Outcome outcome =
        session.write({change("unit", 1), change("temp_offset", 200), change("alarm_delay", delay + 5)});
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Refused));
    QCOMPARE(outcome.message, QString("the device refused the Temperature Offset write (temp_offset=200): Illegal data value"));
    QCOMPARE(outcome.written, QStringList{"Unit"});
    QCOMPARE(session.sim->registerWord(1, Constant::phyUnit), std::optional<quint16>(1));
    QCOMPARE(session.sim->registerWord(1, Constant::delay), std::optional<quint16>(delay));
}

void TestSettingsLine::notUnlocked()
{
    Session session({}, 0x1234);
    QString error;
    QVERIFY2(session.start(&error), qPrintable(error));
    const SettingsLine::Outcome outcome = session.write({change("filter", 0)});
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::NotUnlocked));
    QVERIFY2(outcome.message.contains("RUVI_ACCESS_CODE"), qPrintable(outcome.message));
    // The unlock went out, nothing after it.
    QCOMPARE(session.writes().size(), 1);
}

void TestSettingsLine::valueThatDoesNotReadBack()
{
    // The third request at the setpoint fails: read, write, then the read back.
    DeviceConfig config;
    config.fault = Fault::Exception;
    config.faultEvery = 3;
    config.faultRegister = Constant::setpoint;
    Session session(config);
    QString error;
    QVERIFY2(session.start(&error), qPrintable(error));
    const SettingsLine::Outcome outcome = session.write({change("alarm_setpoint", 30)});
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Different));
    QCOMPARE(outcome.differing, (QStringList{"alarm_setpoint reads back (was not read from the device), not 30",
                                             "alarm_hysteresis reads back (was not read from the device), not 2"}));
}

QTEST_GUILESS_MAIN(TestSettingsLine)
#include "tst_settingsline.moc"
