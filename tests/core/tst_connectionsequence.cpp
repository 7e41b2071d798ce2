// The connection sequence on its own, as a command line would run it with just a port: what
// the device model holds after it, against the simulated device's registers, and how each
// failure is told, with what to check.

#include "device/connectionsequence.h"
#include "device/failuretext.h"
#include "factorysettings.h"
#include "line/frame.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "simulator.h"
#include "testtimings.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ConnectionSequence::Failure)
Q_DECLARE_METATYPE(Frame::Verdict)

class TestConnectionSequence : public QObject
{
    Q_OBJECT

private slots:
    void modelHoldsTheRegisters_data();
    void modelHoldsTheRegisters();
    void failures_data();
    void failures();
    void whatToCheck_data();
    void whatToCheck();
};

void TestConnectionSequence::modelHoldsTheRegisters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("eeprom");
    QTest::addColumn<bool>("relay");
    QTest::newRow("dew point, sensor memory, alarm") << int(Constant::prodMT62Curr) << true << true;
    QTest::newRow("voltage, no Modbus settings, no alarm") << int(Constant::prodVolt) << false << false;
    QTest::newRow("RS-485 only") << int(Constant::prodRs485) << true << false;
}

void TestConnectionSequence::modelHoldsTheRegisters()
{
    QFETCH(int, type);
    QFETCH(bool, eeprom);
    QFETCH(bool, relay);
    DeviceConfig config;
    config.id = 5;
    config.type = type;
    config.eeprom = eeprom;
    config.relay = relay;
    config.model = "MT62-C";
    config.firmware = "V3.07";
    config.caldate = QDate(2018, 4, 20);
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    const RegisterMap map = factoryRegisters(config);
    const auto floatAt = [&map](int reg) { return std::optional<float>(map.floatAt(reg, Values::WordOrder::CDAB)); };

    ConnectionSequence sequence(AccessCode::defaultCode);
    sequence.setTimings(TestTimings::requests());
    const ConnectionSequence::Outcome outcome = sequence.run({5, sim.portPath(), 0, 0});
    QCOMPARE(outcome.failure, ConnectionSequence::Failure::None);
    const DeviceModel &device = outcome.device;

    QCOMPARE(device.identity.prodType, quint16(type));
    QCOMPARE(device.product.prodType, type);
    QCOMPARE(device.hasAlarm(), relay);
    QCOMPARE(device.sensor.has_value(), eeprom);
    if (eeprom) {
        QCOMPARE(device.sensor->ability, map.word(Constant::eepromAbility));
        QCOMPARE(device.sensor->typeName(), Constant::sensorType.at(map.word(Constant::eepromAbility)));
        QVERIFY(!device.sensor->serialNo.isEmpty());
    }
    QCOMPARE(device.info.model, QString("MT62-C"));
    QCOMPARE(device.info.firmware, QString("V3.07"));
    QCOMPARE(device.info.serialNo, QString("RV24030005"));
    QCOMPARE(QList<int>({device.info.calibration.year, device.info.calibration.month, device.info.calibration.day}),
             QList<int>({2018, 4, 20}));

    const ConfigurationValues &configuration = device.configuration;
    QCOMPARE(configuration.displayMode, map.word(Constant::displayMode));
    QCOMPARE(configuration.modbus.has_value(), device.product.modbus);
    if (configuration.modbus)
        QCOMPARE(configuration.modbus->address, quint16(5));
    QCOMPARE(configuration.alarm.has_value(), relay);
    if (relay) {
        QCOMPARE(configuration.alarm->delay, map.word(Constant::delay));
        QCOMPARE(configuration.alarm->setpoint, floatAt(Constant::setpoint));
        QCOMPARE(configuration.alarm->hysteresis, floatAt(Constant::setpoint + 4));
    }

    const DisplayValues &display = device.display;
    QCOMPARE(display.ch1Quantity, map.word(Constant::ch1_phyQuantity));
    QCOMPARE(display.line3Quantity, map.word(Constant::out3Type));
    QCOMPARE(display.out1.has_value(), device.hasAnalogOutputs());
    if (display.out2) {
        QCOMPARE(display.out2->upperRange, map.word(Constant::ch2_upperOutRange));
        QCOMPARE(display.out2->highScale, floatAt(Constant::ch2_upperMeasRange));
        QCOMPARE(display.out2->lowScale, floatAt(Constant::ch2_upperMeasRange + 4));
    }
}

void TestConnectionSequence::failures_data()
{
    QTest::addColumn<QString>("port"); // empty: the simulator's
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("silentEvery"); // 0: every reply comes
    QTest::addColumn<ConnectionSequence::Failure>("failure");

    const quint16 code = AccessCode::defaultCode;
    QTest::newRow("no such port") << "no-such-port" << 0 << code << 0 << ConnectionSequence::Failure::PortNotOpened;
    QTest::newRow("baud-rate index beyond the table")
        << QString() << 5 << code << 0 << ConnectionSequence::Failure::PortNotOpened;
    QTest::newRow("other access code") << QString() << 0 << quint16(code ^ 0x1111) << 0
                                       << ConnectionSequence::Failure::NotUnlocked;
    QTest::newRow("silent after the unlock") << QString() << 0 << code << 2 << ConnectionSequence::Failure::NoReply;
}

void TestConnectionSequence::failures()
{
    QFETCH(QString, port);
    QFETCH(int, baudIndex);
    QFETCH(quint16, code);
    QFETCH(int, silentEvery);
    QFETCH(ConnectionSequence::Failure, failure);
    DeviceConfig config;
    if (silentEvery > 0) {
        config.fault = Fault::Silent;
        config.faultEvery = silentEvery;
    }
    Simulator sim({config}, QuickSim::options());
    QVERIFY(sim.start());
    QTemporaryDir dir;
    const QString path = port.isEmpty() ? sim.portPath() : dir.filePath(port);

    ConnectionSequence sequence(code);
    sequence.setTimings(TestTimings::requests());
    QCOMPARE(sequence.run({1, path, baudIndex, 0}).failure, failure);
}

void TestConnectionSequence::whatToCheck_data()
{
    QTest::addColumn<ConnectionSequence::Failure>("failure");
    QTest::addColumn<Frame::Verdict>("verdict");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("check"); // how the hint begins; empty: none

    const QString silent = "nothing answered";
    const QString damaged = "replies are damaged";
    const QByteArray fromId2 = Frame::readRequest(2, Constant::displayMode, 1);
    using Failure = ConnectionSequence::Failure;
    QTest::newRow("silent unlock") << Failure::NotUnlocked << Frame::Verdict::NoReply << QByteArray() << silent;
    QTest::newRow("bad CRC") << Failure::NotUnlocked << Frame::Verdict::BadCrc << QByteArray("\x01\x06\x03", 3)
                             << damaged;
    QTest::newRow("garbage of a flooded line")
        << Failure::NotUnlocked << Frame::Verdict::WrongAddress << QByteArray("\x37\x99\x12\x00\x5A", 5) << damaged;
    QTest::newRow("a whole frame from another ID")
        << Failure::NotUnlocked << Frame::Verdict::WrongAddress << fromId2 << QString();
    QTest::newRow("silent after the unlock") << Failure::NoReply << Frame::Verdict::NoReply << QByteArray() << QString();
}

void TestConnectionSequence::whatToCheck()
{
    QFETCH(ConnectionSequence::Failure, failure);
    QFETCH(Frame::Verdict, verdict);
    QFETCH(QByteArray, reply);
    QFETCH(QString, check);
    ConnectionSequence::Outcome outcome;
    outcome.failure = failure;
    outcome.failedRequest = RequestFailure{Frame::readRequest(1, Constant::displayMode, 1), {verdict, reply}};
    const QString told = ::whatToCheck(outcome);
    QVERIFY2(check.isEmpty() ? told.isEmpty() : told.startsWith(check), qPrintable(told));
}

QTEST_GUILESS_MAIN(TestConnectionSequence)
#include "tst_connectionsequence.moc"
