// Reading and writing a transmitter's settings over a line of the caller's own, against the
// simulated transmitter: reading writes nothing, writes go group by group and are read back,
// after a Modbus settings change at the device's new address and line.
#include "accesscode.h"
#include "constant.h"
#include "frame.h"
#include "framelog.h"
#include "settingsline.h"
#include "simulator.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const RequestTimings quickTimings = RequestTimings::allAlike({5, 10, 40});

SettingWrites::Change change(const QString &key, double value)
{
    return {WritableSettings::find(key), value};
}

// A simulated line with one transmitter (ID 1, 9600 N81) and its frame log.
class Line
{
public:
    explicit Line(const DeviceConfig &config = {}, quint16 accessCode = AccessCode::defaultCode)
    {
        SimulatorOptions options;
        options.turnaroundMs = 1;
        options.lineDelay = false;
        options.logPath = dir.filePath("frames.log");
        options.accessCode = accessCode;
        sim = std::make_unique<Simulator>(QVector<DeviceConfig>{config}, options);
    }

    bool start(QString *error) { return sim->start(error); }
    ConnectInfo info() const { return {1, sim->portPath(), 0, 0}; }

    // The write requests (functions 6 and 16) the devices received, the unlock's included.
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
    Line line;
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    SettingsLine settings(AccessCode::defaultCode, quickTimings);
    QVERIFY2(settings.open(line.info(), &error), qPrintable(error));
    auto device = settings.readDevice(&error);
    QVERIFY2(device, qPrintable(error));
    QCOMPARE(device->configuration.modbus->address, quint16(1));
    device->configuration.unit = 9;
    QVERIFY2(settings.readPages(*device, &error), qPrintable(error));
    QCOMPARE(device->configuration.unit, quint16(0));
    QCOMPARE(line.writes(), QList<QByteArray>());
}

void TestSettingsLine::writesGroupsAndFollowsTheDevice()
{
    Line line;
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    SettingsLine settings(AccessCode::defaultCode, quickTimings);
    QVERIFY2(settings.open(line.info(), &error), qPrintable(error));
    auto device = settings.readDevice(&error);
    QVERIFY2(device, qPrintable(error));

    const SettingWrites::Plan plan = SettingWrites::plan({change("modbus_id", 9), change("baud", 1), change("frame", 2),
                                                          change("unit", 1), change("out2_low_scale", -5)},
                                                         *device);
    QVERIFY(plan.ok());
    const SettingsLine::Outcome outcome = settings.write(plan.groups, *device);
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Done));
    QCOMPARE(outcome.written, (QStringList{"Unit", "Output2", "Modbus connect"}));
    // Read back at the new address and line.
    QCOMPARE(settings.info().id, 9);
    QCOMPARE(settings.info().baudRateIndex, 1);
    QCOMPARE(settings.info().dataFrameIndex, 2);
    QCOMPARE(line.sim->lineSettings(9).value_or(QPair<int, int>()), (QPair<int, int>(19200, 2)));
    QCOMPARE(device->configuration.modbus->address, quint16(9));
    QCOMPARE(device->configuration.unit, quint16(1));
    QCOMPARE(device->display.out2->lowScale, std::optional<float>(-5));
    QCOMPARE(line.sim->registerWord(9, Constant::phyUnit), std::optional<quint16>(1));
}

void TestSettingsLine::refusedWriteEndsTheChain()
{
    Line line;
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    SettingsLine settings(AccessCode::defaultCode, quickTimings);
    QVERIFY2(settings.open(line.info(), &error), qPrintable(error));
    auto device = settings.readDevice(&error);
    QVERIFY2(device, qPrintable(error));
    const quint16 delay = *line.sim->registerWord(1, Constant::delay);

    // The simulated device takes offsets up to 100.00.
    const SettingWrites::Plan plan =
        SettingWrites::plan({change("unit", 1), change("temp_offset", 200), change("alarm_delay", delay + 5)}, *device);
    QVERIFY(plan.ok());
    const SettingsLine::Outcome outcome = settings.write(plan.groups, *device);
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Refused));
    QCOMPARE(outcome.message, QString("the device refused the Temperature Offset write"));
    QCOMPARE(outcome.written, QStringList{"Unit"});
    QCOMPARE(line.sim->registerWord(1, Constant::phyUnit), std::optional<quint16>(1));
    QCOMPARE(line.sim->registerWord(1, Constant::delay), std::optional<quint16>(delay));
}

void TestSettingsLine::notUnlocked()
{
    Line line({}, 0x1234);
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    SettingsLine settings(AccessCode::defaultCode, quickTimings);
    QVERIFY2(settings.open(line.info(), &error), qPrintable(error));
    auto device = settings.readDevice(&error);
    QVERIFY2(device, qPrintable(error));
    const SettingWrites::Plan plan = SettingWrites::plan({change("filter", 0)}, *device);
    const SettingsLine::Outcome outcome = settings.write(plan.groups, *device);
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::NotUnlocked));
    QVERIFY2(outcome.message.contains("RUVI_ACCESS_CODE"), qPrintable(outcome.message));
    // The unlock went out, nothing after it.
    QCOMPARE(line.writes().size(), 1);
}

void TestSettingsLine::valueThatDoesNotReadBack()
{
    // The third request at the setpoint fails: read, write, then the read back.
    DeviceConfig config;
    config.fault = Fault::Exception;
    config.faultEvery = 3;
    config.faultRegister = Constant::setpoint;
    Line line(config);
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    SettingsLine settings(AccessCode::defaultCode, quickTimings);
    QVERIFY2(settings.open(line.info(), &error), qPrintable(error));
    auto device = settings.readDevice(&error);
    QVERIFY2(device, qPrintable(error));
    const SettingWrites::Plan plan = SettingWrites::plan({change("alarm_setpoint", 30)}, *device);
    const SettingsLine::Outcome outcome = settings.write(plan.groups, *device);
    QCOMPARE(int(outcome.status), int(SettingsLine::Outcome::Status::Different));
    QCOMPARE(outcome.differing, (QStringList{"alarm_setpoint reads back (was not read from the device), not 30",
                                             "alarm_hysteresis reads back (was not read from the device), not 2"}));
}

QTEST_GUILESS_MAIN(TestSettingsLine)
#include "tst_settingsline.moc"
