// The simulator against libmodbus as an independent master: registers, writes, the lock, the
// address change, the line settings and each fault as libmodbus sees it.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "master.h"
#include "model/constant.h"
#include "model/productshape.h"
#include "model/producttypes.h"
#include "product.h"
#include "quicksim.h"
#include "simulator.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Fault)

namespace {

constexpr quint16 code = 0x1357;

std::unique_ptr<Simulator> startSimulator(const QStringList &specs, SimulatorOptions options = QuickSim::options())
{
    options.accessCode = code;
    QVector<DeviceConfig> devices;
    for (const QString &spec : specs) {
        QString error;
        const auto config = parseDeviceConfig(spec, &error);
        if (!config)
            qFatal("%s", qPrintable(error));
        devices.append(*config);
    }
    auto simulator = std::make_unique<Simulator>(devices, options);
    QString error;
    if (!simulator->start(&error))
        qFatal("%s", qPrintable(error));
    return simulator;
}

QVector<quint16> textWords(const QByteArray &text)
{
    const QByteArray bytes = text.leftJustified(16, '\0');
    QVector<quint16> words;
    for (int i = 0; i < 16; i += 2)
        words.append(quint16((quint8(bytes[i]) << 8) | quint8(bytes[i + 1])));
    return words;
}

QStringList loggedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void readsRegisters_data();
    void readsRegisters();
    void readExceptions_data();
    void readExceptions();
    void writesNeedTheUnlock();
    void refusedWrites_data();
    void refusedWrites();
    void locksAgainAfterSilence();
    void liveValuesFollowSettings();
    void valuesDrift();
    void addressChangeTakesEffectAfter0x0501();
    void deviceThatDoesNotSwitchStays();
    void entersAnalogCalibration();
    void answersOnlyAtItsBaudRate();
    void faults_data();
    void faults();
    void faultEveryNthReply();
    void faultAtOneRegister();
    void fieldFaults_data();
    void fieldFaults();
    void restartForgetsTheUnlock();
    void relockOfItsOwn();
    void floodAtFullRate_data();
    void floodAtFullRate();
    void lineDelayHoldsRepliesBack();
    void frameLog();
    void stopAndRestartKeepThePort();
    void programsModbusConnects();
    void productsAsTheProgramShapesThem();
};

void TestSimulator::readsRegisters_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::newRow("prodType") << "type=9" << Constant::prodType << QVector<quint16>{9};
    QTest::newRow("address485 at 19200 E81")
        << "id=5,baud=19200,frame=E81" << Constant::address485 << QVector<quint16>{5, 1, 2};
    QTest::newRow("modelName of 16 characters")
        << "model=ABCDEFGHIJKLMNOP" << Constant::modelName << textWords("ABCDEFGHIJKLMNOP");
    QTest::newRow("yearCalibration 2018/08/20")
        << "caldate=2018-08-20" << Constant::yearCalibration << QVector<quint16>{2018, 0x0814};
    QTest::newRow("eepromNo reaches into eepromCalibYear") << "serial=XYZ,caldate=2018-04-20" << Constant::eepromNo
                                                           << (textWords("SXYZ").mid(0, 7) + QVector<quint16>{2018});
    QTest::newRow("identity of a relay-less product without EEPROM")
        << "type=2,mode=1,relay=0,eeprom=0" << Constant::relayFunction
        << QVector<quint16>{0, 1, 2, 1, 5, 2024, 0x030F, 0, 0};
    QTest::newRow("current output 4-20 mA") << "type=0" << Constant::ch1_upperOutRange << QVector<quint16>{20, 0};
    QTest::newRow("RS-485 only: no analog range") << "type=11" << Constant::ch1_upperOutRange << QVector<quint16>{0, 0};
}

void TestSimulator::readsRegisters()
{
    QFETCH(QString, spec);
    QFETCH(int, address);
    QFETCH(QVector<quint16>, words);
    const auto simulator = startSimulator({spec});
    const DeviceConfig config = *parseDeviceConfig(spec, nullptr);
    Master master(simulator->portPath(), config.baud, config.id);
    QVERIFY(master.isConnected());
    const Master::Read read = master.read(address, words.size());
    QCOMPARE(read.error, 0);
    QCOMPARE(read.words, words);
}

void TestSimulator::readExceptions_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("error");
    QTest::newRow("odd address") << Constant::tempFloat + 1 << 1 << int(EMBXILADD);
    QTest::newRow("beyond the map") << Constant::ppmvFloat + 4 << 4 << int(EMBXILADD);
    QTest::newRow("far beyond the map") << 0x2000 << 1 << int(EMBXILADD);
    QTest::newRow("the last float") << Constant::ppmvFloat + 4 << 2 << 0;
}

void TestSimulator::readExceptions()
{
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, error);
    const auto simulator = startSimulator({""});
    Master master(simulator->portPath(), 9600, 1);
    QCOMPARE(master.read(address, count).error, error);
    QCOMPARE(master.readInputRegisters(Constant::prodType, 1), int(EMBXILFUN));
}

void TestSimulator::writesNeedTheUnlock()
{
    const auto simulator = startSimulator({"id=3"});
    Master master(simulator->portPath(), 9600, 3);
    QCOMPARE(master.write(Constant::phyUnit, quint16(1)), int(EMBXILFUN));
    QCOMPARE(master.write(Constant::mainFunction, QVector<quint16>{0x0201, 1}), int(EMBXILFUN));
    QCOMPARE(master.unlock(code + 1), int(EMBXILVAL));
    QCOMPARE(simulator->registerWord(3, Constant::phyUnit), std::optional<quint16>(0));
    QCOMPARE(simulator->isUnlocked(3), std::optional<bool>(false));

    QCOMPARE(master.unlock(code), 0);
    QCOMPARE(master.write(Constant::phyUnit, quint16(1)), 0);
    QCOMPARE(simulator->registerWord(3, Constant::phyUnit), std::optional<quint16>(1));
    const QVector<quint16> setpoint{0x0000, 0x42C8, 0x0000, 0x4000}; // 100 and 2, CDAB
    QCOMPARE(master.write(Constant::setpoint, setpoint), 0);
    QCOMPARE(simulator->registerWords(3, Constant::setpoint, 4), std::optional<QVector<quint16>>(setpoint));
    QCOMPARE(master.write(Constant::rhOffsetReal, QVector<quint16>{30, 0}), 0);
    QCOMPARE(master.read(Constant::tempOffsetReal, 4).words, QVector<quint16>({0, 0, 30, 0}));
}

void TestSimulator::refusedWrites_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::addColumn<int>("error");
    const auto value = int(EMBXILVAL);
    const auto address = int(EMBXILADD);
    QTest::newRow("display mode 3") << "" << Constant::displayMode << QVector<quint16>{3} << value;
    QTest::newRow("unit 2") << "" << Constant::phyUnit << QVector<quint16>{2} << value;
    QTest::newRow("filter level 4") << "" << Constant::ch1_responseLevel << QVector<quint16>{4} << value;
    QTest::newRow("quantity code 9 in mode 2") << "mode=2" << Constant::ch1_phyQuantity << QVector<quint16>{9} << value;
    QTest::newRow("quantity code 2 in mode 0") << "mode=0" << Constant::out3Type << QVector<quint16>{2} << value;
    QTest::newRow("code 0 on a humidity-only product")
        << "type=7" << Constant::ch2_phyQuantity << QVector<quint16>{0} << value;
    QTest::newRow("alarm quantity 6 on a dew-point product")
        << "type=12" << Constant::quantity << QVector<quint16>{6, 0} << value;
    QTest::newRow("address 0") << "" << Constant::address485 << QVector<quint16>{0, 0, 0} << value;
    QTest::newRow("address 248") << "" << Constant::address485 << QVector<quint16>{248, 0, 0} << value;
    QTest::newRow("baud index 5") << "" << Constant::address485 << QVector<quint16>{1, 5, 0} << value;
    QTest::newRow("frame index 6") << "" << Constant::address485 << QVector<quint16>{1, 0, 6} << value;
    QTest::newRow("5 V on a current output")
        << "type=3" << Constant::ch1_upperOutRange << QVector<quint16>{5, 0} << value;
    QTest::newRow("NaN scale") << "" << Constant::ch2_upperMeasRange << QVector<quint16>{0, 0x7FC0, 0, 0} << value;
    QTest::newRow("unknown command word") << "" << Constant::mainFunction << QVector<quint16>{0x0999, 1} << value;
    QTest::newRow("command word without parameter")
        << "" << Constant::mainFunction << QVector<quint16>{0x0501} << value;
    QTest::newRow("prodType is read-only") << "" << Constant::prodType << QVector<quint16>{4} << address;
    QTest::newRow("measurement block") << "" << Constant::tempFloat << QVector<quint16>{0, 0} << address;
    QTest::newRow("odd address") << "" << Constant::phyUnit + 1 << QVector<quint16>{1} << address;
    QTest::newRow("alarm without relay") << "relay=0" << Constant::delay << QVector<quint16>{5, 0} << address;
    QTest::newRow("analog range of RS-485 only")
        << "type=2" << Constant::ch1_upperOutRange << QVector<quint16>{20, 0} << address;
}

void TestSimulator::refusedWrites()
{
    QFETCH(QString, spec);
    QFETCH(int, address);
    QFETCH(QVector<quint16>, words);
    QFETCH(int, error);
    const auto simulator = startSimulator({spec});
    Master master(simulator->portPath(), 9600, 1);
    QCOMPARE(master.unlock(code), 0);
    const auto before = simulator->registerWords(1, address & ~1, words.size());
    const int result = words.size() == 1 ? master.write(address, words[0]) : master.write(address, words);
    QCOMPARE(result, error);
    QCOMPARE(simulator->registerWords(1, address & ~1, words.size()), before);
    const QPair<int, int> unchanged{9600, 0};
    QCOMPARE(simulator->lineSettings(1).value_or(QPair<int, int>()), unchanged);
}

void TestSimulator::locksAgainAfterSilence()
{
    SimulatorOptions options = QuickSim::options();
    // Each pause is 400 ms short of the lock, room for a loaded machine; together they outlast it.
    options.lockTimeoutMs = 1000;
    const auto simulator = startSimulator({""}, options);
    Master master(simulator->portPath(), 9600, 1);
    QCOMPARE(master.unlock(code), 0);
    QTest::qWait(600);
    QCOMPARE(master.write(Constant::displayMode, quint16(2)), 0); // a request keeps it open
    QTest::qWait(600);
    QCOMPARE(master.write(Constant::displayMode, quint16(0)), 0);
    QTest::qWait(1100);
    QCOMPARE(master.write(Constant::displayMode, quint16(1)), int(EMBXILFUN));
    QCOMPARE(simulator->registerWord(1, Constant::displayMode), std::optional<quint16>(0));
}

void TestSimulator::liveValuesFollowSettings()
{
    const auto simulator = startSimulator({"temp=25,rh=50,mode=2"});
    Master master(simulator->portPath(), 9600, 1);
    const auto block = [&](int entry) { return master.floatAbcd(Constant::tempFloat + 4 * entry); };
    QCOMPARE(block(0), 25.0f);
    QCOMPARE(block(1), 50.0f);
    QVERIFY(qAbs(block(2) - 13.86) < 0.05);
    // OUT1 and OUT2 carry channel 1 (temperature) and channel 2 (humidity).
    QCOMPARE(master.floatCdab(Constant::output1), 25.0f);
    QCOMPARE(master.floatCdab(Constant::output1 + 4), 50.0f);

    QCOMPARE(master.unlock(code), 0);
    QCOMPARE(master.write(Constant::tempOffsetReal, QVector<quint16>{0, 150, 200, 0}), 0); // +1.5, -2.0
    QCOMPARE(block(0), 26.5f);
    QCOMPARE(block(1), 48.0f);
    QCOMPARE(master.write(Constant::ch1_phyQuantity, quint16(2)), 0);
    QCOMPARE(master.floatCdab(Constant::output1), block(2));

    QCOMPARE(master.write(Constant::tempOffsetReal, QVector<quint16>{0, 0, 0, 0}), 0);
    QCOMPARE(master.write(Constant::phyUnit, quint16(1)), 0);
    QCOMPARE(block(0), 77.0f);
    QVERIFY(qAbs(block(2) - 56.95) < 0.1);
    QCOMPARE(master.floatCdab(Constant::output1), block(2));
}

void TestSimulator::valuesDrift()
{
    const auto simulator = startSimulator({""});
    Master master(simulator->portPath(), 9600, 1);
    const float t1 = master.floatAbcd(Constant::tempFloat);
    const float rh1 = master.floatAbcd(Constant::relHumFloat);
    QTest::qWait(50);
    const float t2 = master.floatAbcd(Constant::tempFloat);
    const float rh2 = master.floatAbcd(Constant::relHumFloat);
    QVERIFY2(t1 > 15 && t1 < 30 && rh1 > 30 && rh1 < 60, qPrintable(QString("%1 %2").arg(t1).arg(rh1)));
    QVERIFY(t1 != t2 || rh1 != rh2);
    QVERIFY(qAbs(t2 - t1) < 0.2 && qAbs(rh2 - rh1) < 1);
}

void TestSimulator::addressChangeTakesEffectAfter0x0501()
{
    const auto simulator = startSimulator({"id=1,type=4"});
    Master before(simulator->portPath(), 9600, 1);
    QCOMPARE(before.unlock(code), 0);
    QCOMPARE(before.write(Constant::address485, QVector<quint16>{7, 1, 2}), 0);
    QCOMPARE(before.read(Constant::prodType, 1).error, 0); // stored, not yet in effect
    QCOMPARE(before.write(Constant::mainFunction, QVector<quint16>{0x0501, 1}), 0);
    QCOMPARE(before.read(Constant::prodType, 1).error, int(ETIMEDOUT));
    {
        Master oldBaud(simulator->portPath(), 9600, 7);
        QCOMPARE(oldBaud.read(Constant::prodType, 1).error, int(ETIMEDOUT));
    }
    Master after(simulator->portPath(), 19200, 7);
    QCOMPARE(after.read(Constant::prodType, 1).words, QVector<quint16>{4});
    const QPair<int, int> changed{19200, 2};
    QCOMPARE(simulator->lineSettings(7).value_or(QPair<int, int>()), changed);
    QVERIFY(!simulator->registerWord(1, Constant::prodType));
}

void TestSimulator::deviceThatDoesNotSwitchStays()
{
    const auto simulator = startSimulator({"id=1,type=4,switches=0"});
    Master before(simulator->portPath(), 9600, 1);
    QCOMPARE(before.unlock(code), 0);
    QCOMPARE(before.write(Constant::address485, QVector<quint16>{7, 1, 2}), 0);
    QCOMPARE(before.write(Constant::mainFunction, QVector<quint16>{0x0501, 1}), 0);
    QCOMPARE(before.read(Constant::address485, 3).words, (QVector<quint16>{7, 1, 2}));
    const QPair<int, int> unchanged{9600, 0};
    QCOMPARE(simulator->lineSettings(1).value_or(QPair<int, int>()), unchanged);
    QVERIFY(!simulator->registerWord(7, Constant::prodType));
}

void TestSimulator::entersAnalogCalibration()
{
    const auto simulator = startSimulator({"type=3"});
    Master master(simulator->portPath(), 9600, 1);
    QCOMPARE(master.unlock(code), 0);
    QCOMPARE(master.write(Constant::mainFunction, QVector<quint16>{0x0201, 1}), 0);
    QCOMPARE(simulator->inAnalogCalibration(1), std::optional<bool>(true));
    const quint16 point1 = master.read(Constant::out1Value, 1).words.value(0);
    QVERIFY(point1 > 3900 && point1 < 4100); // 4 mA, in thousandths
    QCOMPARE(master.floatCdab(Constant::output1), point1 / 1000.0f);
}

void TestSimulator::answersOnlyAtItsBaudRate()
{
    const auto simulator = startSimulator({"id=1,type=3", "id=1,baud=19200,type=9", "id=2,baud=115200,type=14"});
    const struct
    {
        int baud, id, type;
    } cases[] = {{9600, 1, 3}, {19200, 1, 9}, {115200, 2, 14}, {38400, 1, -1}, {9600, 2, -1}};
    for (const auto &c : cases) {
        Master master(simulator->portPath(), c.baud, c.id);
        const Master::Read read = master.read(Constant::prodType, 1);
        if (c.type < 0)
            QCOMPARE(read.error, int(ETIMEDOUT));
        else
            QCOMPARE(read.words, QVector<quint16>{quint16(c.type)});
    }
}

void TestSimulator::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::newRow("silent") << Fault::Silent << int(ETIMEDOUT);
    QTest::newRow("exception") << Fault::Exception << int(EMBXSFAIL);
    QTest::newRow("badcrc") << Fault::BadCrc << int(EMBBADCRC);
    QTest::newRow("short") << Fault::Short << int(ETIMEDOUT);
    QTest::newRow("split: joined by libmodbus") << Fault::Split << 0;
    QTest::newRow("slow") << Fault::Slow << int(ETIMEDOUT);
    QTest::newRow("garbage") << Fault::Garbage << -1;
}

void TestSimulator::faults()
{
    QFETCH(Fault, fault);
    QFETCH(int, error);
    const auto simulator = startSimulator({"id=4,type=5,fault=" + faultName(fault)});
    Master master(simulator->portPath(), 9600, 4);
    const Master::Read read = master.read(Constant::prodType, 1);
    if (error < 0)
        QVERIFY(read.error != 0);
    else
        QCOMPARE(read.error, error);
    if (error == 0)
        QCOMPARE(read.words, QVector<quint16>{5});
}

void TestSimulator::faultEveryNthReply()
{
    const auto simulator = startSimulator({"fault=badcrc,fault_every=3"});
    Master master(simulator->portPath(), 9600, 1);
    QVector<int> errors;
    for (int i = 0; i < 6; ++i)
        errors.append(master.read(Constant::prodType, 1).error);
    QCOMPARE(errors, QVector<int>({0, 0, int(EMBBADCRC), 0, 0, int(EMBBADCRC)}));
    QVERIFY(simulator->setFault(1, Fault::None));
    QCOMPARE(master.read(Constant::prodType, 1).error, 0);
    QVERIFY(simulator->setFault(1, Fault::Silent));
    QCOMPARE(master.read(Constant::prodType, 1).error, int(ETIMEDOUT));
}

void TestSimulator::faultAtOneRegister()
{
    const auto simulator = startSimulator({"fault=exception,fault_reg=128,fault_every=2"});
    Master master(simulator->portPath(), 9600, 1);
    QVector<int> errors;
    for (int reg : {Constant::setpoint, Constant::prodType, Constant::setpoint, Constant::delay, Constant::setpoint,
                    Constant::setpoint})
        errors.append(master.read(reg, 2).error);
    QCOMPARE(errors, QVector<int>({0, 0, int(EMBXSFAIL), 0, 0, int(EMBXSFAIL)}));
}

void TestSimulator::fieldFaults_data()
{
    QTest::addColumn<QString>("spec");
    QTest::newRow("drop 0.3") << "drop=0.3";
    QTest::newRow("noise 0.3") << "noise=0.3";
}

void TestSimulator::fieldFaults()
{
    QFETCH(QString, spec);
    // A run repeats: a second simulator of the same device fails the same reads.
    QVector<int> runs[2];
    for (QVector<int> &errors : runs) {
        const auto simulator = startSimulator({"id=4,type=5," + spec});
        Master master(simulator->portPath(), 9600, 4);
        for (int i = 0; i < 50; ++i) {
            const Master::Read read = master.read(Constant::prodType, 1);
            errors.append(read.error);
            // What gets through is what the device holds.
            if (read.error == 0)
                QCOMPARE(read.words, QVector<quint16>{5});
        }
    }
    QCOMPARE(runs[0], runs[1]);
    const int failed = int(std::count_if(runs[0].begin(), runs[0].end(), [](int e) { return e != 0; }));
    QVERIFY2(failed >= 6 && failed <= 25, qPrintable(QString::number(failed)));
}

void TestSimulator::restartForgetsTheUnlock()
{
    QElapsedTimer clock;
    clock.start();
    const auto simulator = startSimulator({"restart_every=2"});
    Master master(simulator->portPath(), 9600, 1);
    QCOMPARE(master.unlock(code), 0);
    QCOMPARE(master.write(Constant::displayMode, quint16(2)), 0);
    // Its start-up from 2 s to 3 s: silent.
    QTest::qWait(int(2400 - clock.elapsed()));
    QCOMPARE(master.read(Constant::prodType, 1).error, int(ETIMEDOUT));
    QTest::qWait(int(3300 - clock.elapsed()));
    QCOMPARE(master.write(Constant::displayMode, quint16(1)), int(EMBXILFUN));
    QCOMPARE(simulator->registerWord(1, Constant::displayMode), std::optional<quint16>(2));
    QCOMPARE(master.unlock(code), 0);
    QCOMPARE(master.write(Constant::displayMode, quint16(1)), 0);
}

void TestSimulator::relockOfItsOwn()
{
    // The line's lock stays at its 60 s; this device's falls after 1 s.
    const auto simulator = startSimulator({"relock=1", "id=2"});
    Master first(simulator->portPath(), 9600, 1);
    Master second(simulator->portPath(), 9600, 2);
    QCOMPARE(first.unlock(code), 0);
    QCOMPARE(second.unlock(code), 0);
    QTest::qWait(1300);
    QCOMPARE(first.write(Constant::displayMode, quint16(1)), int(EMBXILFUN));
    QCOMPARE(second.write(Constant::displayMode, quint16(1)), 0);
}

void TestSimulator::floodAtFullRate_data()
{
    QTest::addColumn<int>("fromMs");
    QTest::newRow("from the start") << 0;
    QTest::newRow("after a quiet start") << 500;
}

void TestSimulator::floodAtFullRate()
{
    QFETCH(int, fromMs);
    SimulatorOptions options = QuickSim::options();
    options.floodBaud = 9600;
    options.floodFromMs = fromMs;
    options.floodMs = 1000;
    const auto simulator = startSimulator({""}, options);
    const int fd = ::open(simulator->portPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    qint64 bytes = 0;
    qint64 early = 0;
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    while (clock.elapsed() < fromMs + 1500) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes += n;
            // Read 100 ms before the flood is due: the line was quiet until then.
            early += clock.elapsed() < fromMs - 100 ? n : 0;
        } else
            QTest::qWait(5);
    }
    const ssize_t after = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // 960 bytes a second at 9600 baud, for the one second it lasts; then the line is quiet.
    QVERIFY2(bytes >= 800 && bytes <= 1100, qPrintable(QString::number(bytes)));
    QCOMPARE(early, 0);
    QVERIFY(after <= 0);
}

void TestSimulator::lineDelayHoldsRepliesBack()
{
    SimulatorOptions options;
    options.accessCode = code;
    options.turnaroundMs = 5;
    Simulator simulator({DeviceConfig()}, options);
    QVERIFY(simulator.start());
    Master master(simulator.portPath(), 9600, 1);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(master.read(Constant::tempFloat, 18).error, 0);
    // 8 request and 41 reply bytes of 10 bits at 9600 baud, plus the turnaround: 56 ms.
    QVERIFY2(clock.elapsed() >= 50, qPrintable(QString::number(clock.elapsed())));
}

void TestSimulator::frameLog()
{
    QTemporaryDir dir;
    const SimulatorOptions options = QuickSim::options(dir.filePath("frames.log"));
    const auto simulator = startSimulator({"id=1,type=3"}, options);
    {
        Master master(simulator->portPath(), 9600, 1);
        QCOMPARE(master.read(Constant::prodType, 1).error, 0);
        QCOMPARE(master.unlock(code), 0);
        const int fd = ::open(simulator->portPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        // A frame with a bad CRC, then the start of one that never ends: both are heard and
        // ignored, and the next request is served.
        for (const char *hex : {"0103015E0001E425", "0103"}) {
            const QByteArray bytes = QByteArray::fromHex(hex);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            QTest::qWait(50);
        }
        ::close(fd);
        // Both are heard before the next request comes, however late the simulator runs.
        QTRY_COMPARE_WITH_TIMEOUT(loggedLines(options.logPath).size(), 6, 10000);
        QCOMPARE(master.read(Constant::prodType, 1).error, 0);
    }
    // The reply is logged after it is sent: only a stopped simulator has logged it for sure.
    simulator->stop();
    const QStringList lines = loggedLines(options.logPath);
    const QRegularExpression format("^\\d+\\.\\d{3} (rx|tx)( badcrc)? \\d+( [0-9A-FX]{2})+$");
    for (const QString &line : lines)
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
    QStringList frames;
    for (const QString &line : lines)
        frames.append(line.section(' ', 1));
    const QStringList expected = {"rx 9600 01 03 01 5E 00 01 E4 24",
                                  "tx 9600 01 03 02 00 03 F8 45",
                                  "rx 9600 01 10 03 00 00 02 04 01 01 XX XX XX XX",
                                  "tx 9600 01 10 03 00 00 02 41 8C",
                                  "rx badcrc 9600 01 03 01 5E 00 01 E4 25",
                                  "rx badcrc 9600 01 03",
                                  "rx 9600 01 03 01 5E 00 01 E4 24",
                                  "tx 9600 01 03 02 00 03 F8 45"};
    QCOMPARE(frames, expected);
}

void TestSimulator::stopAndRestartKeepThePort()
{
    const auto simulator = startSimulator({""});
    const QString port = simulator->portPath();
    Master master(port, 9600, 1);
    simulator->stop();
    QCOMPARE(master.read(Constant::prodType, 1).error, int(ETIMEDOUT));
    QVERIFY(simulator->start());
    QCOMPARE(simulator->portPath(), port);
    QCOMPARE(master.read(Constant::prodType, 1).error, 0);
}

void TestSimulator::programsModbusConnects()
{
    const auto simulator = startSimulator({"id=9,baud=38400,frame=E82,type=13,model=RUVI-T"});
    SerialLine line;
    QVERIFY(line.open(ConnectInfo{9, simulator->portPath(), 2, 3}));
    Requests device = line.requests(9, ConnectionSequence::defaultTimings());
    QVERIFY(device.unlock(code));
    QCOMPARE(device.word(Constant::prodType), std::optional<quint16>(13));
    QCOMPARE(device.text(Constant::modelName).value_or(QString()), QString("RUVI-T"));
    QCOMPARE(device.floats(Constant::ch1_upperMeasRange, 2, Values::WordOrder::CDAB),
             std::optional<QVector<float>>({20, -80}));
    QVERIFY(device.writeBlock(Constant::ch1_upperMeasRange, {0, 0x42C8, 0, 0}));
    QCOMPARE(simulator->registerWords(9, Constant::ch1_upperMeasRange, 4),
             std::optional<QVector<quint16>>({0, 0x42C8, 0, 0}));
}

// The simulator and the program read the same product table: for every type and mode, the
// quantity codes a device accepts are the ones the program's combos offer, and the outputs match.
void TestSimulator::productsAsTheProgramShapesThem()
{
    for (const ProductType &product : ProductTypes::table)
        for (int mode = Constant::normalMode; mode <= Constant::advanceMode; ++mode) {
            const ProductShape shape = ProductShape::of(product.type, mode);
            QVector<int> offered;
            for (int index = 0; index < shape.quantityNames.size(); ++index)
                offered.append(shape.codeOfIndex(index));
            const QString row = QString("type %1, mode %2").arg(product.type).arg(mode);
            QVERIFY2(Product::quantityCodes(product.type, mode) == offered, qPrintable(row));
            QVERIFY2(Product::analogKind(product.type) == shape.analogType, qPrintable(row));
            for (const int code : offered)
                QVERIFY2(Product::blockEntry(product.type, code) == shape.measureNameOfCode(code), qPrintable(row));
        }
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
