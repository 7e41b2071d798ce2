// The polling worker against the simulated transmitter: what it reads matches the device's
// registers, what it writes the device takes, and faulty replies never show as readings.

#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "model/productshape.h"
#include "quicksim.h"
#include "simulator.h"
#include "workerrig.h"

#include <QtTest>

using Values::WordOrder;

Q_DECLARE_METATYPE(Fault)

namespace {

constexpr int baudIndex = 4;

DeviceConfig deviceOf(int type, int mode)
{
    DeviceConfig config;
    config.baud = Constant::baudRate.at(baudIndex);
    config.type = type;
    config.mode = mode;
    config.temp = 21.5;
    config.rh = 45.0;
    return config;
}

// One simulated transmitter, and the worker set up for it as the connection sequence does.
class SimRig
{
public:
    explicit SimRig(const DeviceConfig &config) : config(config), sim({config}, QuickSim::options()) {}

    bool start(QString *error) { return sim.start(error); }
    ConnectInfo info() const { return ConnectInfo{config.id, sim.portPath(), baudIndex, config.frame}; }

    bool unlock()
    {
        SerialLine line;
        return line.open(info()) &&
               line.requests(config.id, ConnectionSequence::defaultTimings()).unlock(AccessCode::defaultCode);
    }

    void startWorker()
    {
        const ProductShape shape = ProductShape::of(config.type, config.mode);
        rig.start(info(), shape.prodMode, config.type, shape.modbus, config.relay, shape.analogType != Constant::rs485);
    }

    // Queues a request and waits for the first signal of the given name that it brings.
    QString awaitSignal(const QString &name, const std::function<void()> &queue)
    {
        const int before = rig.events.size();
        queue();
        QString found;
        const auto arrived = [&] {
            for (int i = before; i < rig.events.size() && found.isEmpty(); ++i)
                if (rig.events.at(i).startsWith(name + "("))
                    found = rig.events.at(i);
            return !found.isEmpty();
        };
        return QTest::qWaitFor(arrived, 5000) ? found : QString();
    }

    QString apply(int command, const QList<double> &data)
    {
        return awaitSignal("writeSignal", [&] { rig.worker.setWriteCommand(command, data); });
    }

    QString page(int page, const QString &signal)
    {
        return awaitSignal(signal, [&] { rig.worker.setPage(page); });
    }

    QList<float> floats(int reg, int count, WordOrder order) const
    {
        // Decoded as a reply that carries the words would be.
        QByteArray reply("\x01\x03");
        reply.append(char(4 * count));
        for (quint16 w : sim.registerWords(config.id, reg, 2 * count).value_or(QVector<quint16>()))
            reply.append(char(w >> 8)).append(char(w & 0xFF));
        QList<float> values;
        for (int j = 0; j < count; ++j)
            values << Values::floatAt(reply, j, order).value_or(0.0f);
        return values;
    }

    const DeviceConfig config;
    Simulator sim;
    WorkerRig rig;
};

QString joined(const QList<float> &values)
{
    QStringList texts;
    for (float v : values)
        texts << QString::number(double(v));
    return texts.join(' ');
}

} // namespace

class TestReadThreadSim : public QObject
{
    Q_OBJECT

private slots:
    void pollsTheSimulator_data();
    void pollsTheSimulator();
    void settingsRoundTrip();
    void humidityOnlyWritesCode1();
    void lockedDeviceRefusesWrites();
    void lockedAgainIsUnlockedForTheWrite_data();
    void lockedAgainIsUnlockedForTheWrite();
    void faultyRepliesFailThePoll_data();
    void faultyRepliesFailThePoll();
};

void TestReadThreadSim::pollsTheSimulator_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("entries");
    QTest::newRow("M47 current, mode 0") << 3 << 0 << QVector<int>{0, 1};
    QTest::newRow("M47 current, mode 1") << 3 << 1 << QVector<int>{0, 1, 2};
    QTest::newRow("M47 voltage, mode 2") << 4 << 2 << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("dew point") << 9 << 0 << QVector<int>{0, 1, 2, 3, 9, 10};
    QTest::newRow("temperature only") << 5 << 2 << QVector<int>{0};
    QTest::newRow("humidity only") << 8 << 2 << QVector<int>{1};
}

void TestReadThreadSim::pollsTheSimulator()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QVector<int>, entries);
    SimRig sim(deviceOf(type, mode));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    sim.startWorker();
    QTRY_VERIFY_WITH_TIMEOUT(!sim.rig.events.isEmpty(), 5000);
    sim.rig.stop();

    // The base values are fixed, so the block the device holds now is the one it was read from.
    const QList<float> block = sim.floats(Constant::tempFloat, 11, WordOrder::ABCD);
    QList<float> measured;
    for (int entry : entries)
        measured << block.value(entry);
    const QString expected =
        QString("readSignal(%1; %2)").arg(joined(measured), joined(sim.floats(Constant::output1, 2, WordOrder::CDAB)));
    QCOMPARE(sim.rig.events.at(0), expected);
}

void TestReadThreadSim::settingsRoundTrip()
{
    // What the write commands put into the device, the page reads bring back.
    SimRig sim(deviceOf(Constant::prodM47Volt, Constant::advanceMode));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QVERIFY(sim.unlock());
    sim.startWorker();

    QCOMPARE(sim.apply(Constant::displayModeApply, {2}), "writeSignal(Display Mode, true)");
    QCOMPARE(sim.apply(Constant::tempOffsetApply, {-1.5}), "writeSignal(Temperature Offset, true)");
    QCOMPARE(sim.apply(Constant::relHumOffsetApply, {2.3}), "writeSignal(Relative Humidity Offset, true)");
    QCOMPARE(sim.apply(Constant::modbusConnectApply, {1, baudIndex, 0}), "writeSignal(Modbus connect, true)");
    QCOMPARE(sim.apply(Constant::alarmApply, {1, 1, 30, 2, 10, 1}), "writeSignal(Alarm, true)");
    QCOMPARE(sim.apply(Constant::out1Apply, {1, 2, 100, 0}), "writeSignal(Output1, true)");
    QCOMPARE(sim.apply(Constant::out2Apply, {2, 1, 50, -20}), "writeSignal(Output2, true)");
    QCOMPARE(sim.apply(Constant::out3Apply, {3}), "writeSignal(Output3, true)");
    QCOMPARE(sim.apply(Constant::filterApply, {3}), "writeSignal(Filter, true)");

    QCOMPARE(sim.page(Constant::measurementPage, "measSignal"), "measSignal(1, 2)");
    QCOMPARE(sim.page(Constant::configurationPage, "configSignal"),
             QString("configSignal(2 0 -1.5 2.3; 1 %1 0; 1 1 10 1 30 2)").arg(baudIndex));
    QCOMPARE(sim.page(Constant::displayPage, "displaySignal"), "displaySignal(1 2; 10 0 100 0; 5 0 50 -20; 3 3)");

    QCOMPARE(sim.apply(Constant::analogCalibApply, {0, 0, 0}), "writeSignal(Enter Analog Calib, true)");
    QCOMPARE(sim.sim.inAnalogCalibration(1), std::optional<bool>(true));
    const auto words = [&](int reg, int count) {
        QStringList texts;
        for (quint16 w : sim.sim.registerWords(1, reg, count).value_or(QVector<quint16>()))
            texts << QString::number(w);
        return texts.join(' ');
    };
    QCOMPARE(sim.page(Constant::analogCalibPage, "analogSignal"),
             QString("analogSignal(%1 %2; %3 %4; %5 %6)")
                 .arg(words(Constant::out1Value, 1), words(Constant::out1RefValue_2nd, 4),
                      words(Constant::out2Value, 1), words(Constant::out2RefValue_2nd, 4), words(Constant::out1PWM, 1),
                      words(Constant::outRefPWM_2nd, 4)));
}

void TestReadThreadSim::humidityOnlyWritesCode1()
{
    // The device takes only its humidity code 1; the combos' one entry sits at index 0.
    SimRig sim(deviceOf(Constant::pordM47OnlyRelHumVolt, Constant::normalMode));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QVERIFY(sim.unlock());
    sim.startWorker();
    QCOMPARE(sim.apply(Constant::alarmApply, {0, 0, 60, 2, 0, 0}), "writeSignal(Alarm, true)");
    QCOMPARE(sim.apply(Constant::out1Apply, {0, 0, 100, 0}), "writeSignal(Output1, true)");
    QCOMPARE(sim.apply(Constant::out2Apply, {0, 0, 100, 0}), "writeSignal(Output2, true)");
    QCOMPARE(sim.apply(Constant::out3Apply, {0}), "writeSignal(Output3, true)");
    for (int reg : {Constant::quantity, Constant::ch1_phyQuantity, Constant::ch2_phyQuantity, Constant::out3Type})
        QCOMPARE(sim.sim.registerWord(1, reg), std::optional<quint16>(1));
}

void TestReadThreadSim::lockedDeviceRefusesWrites()
{
    // The settings are locked until unlocked: the device answers with an exception.
    SimRig sim(deviceOf(Constant::prodM47Volt, Constant::normalMode));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    sim.startWorker();
    QCOMPARE(sim.apply(Constant::displayModeApply, {2}), "writeSignal(Display Mode, false)");
    QCOMPARE(sim.apply(Constant::tempOffsetApply, {1.0}), "writeSignal(Temperature Offset, false)");
    QCOMPARE(sim.sim.registerWord(1, Constant::displayMode), std::optional<quint16>(1));
}

void TestReadThreadSim::lockedAgainIsUnlockedForTheWrite_data()
{
    QTest::addColumn<bool>("restarts"); // power-cycled every 2 s; otherwise it locks after 1 s idle
    QTest::newRow("locked itself after a second without requests") << false;
    QTest::newRow("power-cycled") << true;
}

void TestReadThreadSim::lockedAgainIsUnlockedForTheWrite()
{
    QFETCH(bool, restarts);
    DeviceConfig config = deviceOf(Constant::prodM47Volt, Constant::normalMode);
    if (restarts)
        config.restartEverySeconds = 2;
    else
        config.relockSeconds = 1;
    SimRig sim(config);
    QElapsedTimer clock;
    clock.start();
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QVERIFY(sim.unlock());
    sim.rig.worker.setIdentity(AccessCode::defaultCode, "RV24030001");
    // Idle while it relocks; polled through the power cycle.
    sim.rig.worker.readStart(restarts);
    sim.startWorker();
    QTest::qWait(int(3300 - clock.elapsed()));
    QCOMPARE(sim.sim.isUnlocked(1), std::optional<bool>(false));
    QCOMPARE(sim.apply(Constant::displayModeApply, {2}), "writeSignal(Display Mode, true)");
    QCOMPARE(sim.sim.registerWord(1, Constant::displayMode), std::optional<quint16>(2));
}

void TestReadThreadSim::faultyRepliesFailThePoll_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("exception") << Fault::Exception;
    QTest::newRow("bad CRC") << Fault::BadCrc;
    QTest::newRow("short") << Fault::Short;
    QTest::newRow("garbage") << Fault::Garbage;
    QTest::newRow("silent") << Fault::Silent;
}

void TestReadThreadSim::faultyRepliesFailThePoll()
{
    QFETCH(Fault, fault);
    DeviceConfig config = deviceOf(Constant::prodM47Curr, Constant::normalMode);
    config.fault = fault;
    StdoutCapture output;
    SimRig sim(config);
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    sim.startWorker();
    QTRY_VERIFY_WITH_TIMEOUT(output.diagnostics().count("No emit") >= 2, 5000);
    sim.rig.stop();
    QCoreApplication::processEvents();
    QCOMPARE(sim.rig.events, QStringList());
    QCOMPARE(output.diagnostics().mid(0, 3), (QStringList{"readFloat Error", "readFloat Error", "No emit"}));
}

QTEST_GUILESS_MAIN(TestReadThreadSim)
#include "tst_readthread_sim.moc"
