// libmodbus as the slave: an independent implementation must accept our function 3 and 16
// requests, and we must decode its replies, so that a slip repeated in our own frame code and its
// tests cannot pass unnoticed.
#include "constant.h"
#include "modbus.h"
#include "pty.h"

#include <QtTest>
#include <atomic>
#include <modbus/modbus.h> // the directory keeps it apart from our modbus.h
#include <mutex>
#include <thread>

namespace {

constexpr int slaveId = 17;
constexpr quint16 accessCode = 0xBEEF;

// Golden floats: 23.5 is 0x41BC0000, 100.0 is 0x42C80000, 123456.0 is 0x47F12000.
constexpr quint16 f23_5[2] = {0x41BC, 0x0000};
constexpr quint16 f100[2] = {0x42C8, 0x0000};
constexpr quint16 f123456[2] = {0x47F1, 0x2000};

// A libmodbus RTU slave serving the master end of a pseudo-terminal on its own thread. Its
// holding registers are indexed by the request's address field.
class LibmodbusSlave
{
public:
    LibmodbusSlave()
    {
        context = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
        mapping = modbus_mapping_new(0, 0, 2000, 0);
        modbus_set_slave(context, slaveId);
        modbus_set_socket(context, pty.master());
        modbus_set_indication_timeout(context, 0, 50000);
        worker = std::thread([this] { serve(); });
    }
    ~LibmodbusSlave()
    {
        running = false;
        worker.join();
        modbus_mapping_free(mapping);
        modbus_free(context); // the descriptor belongs to the Pty
    }

    QString port() const { return pty.slavePath(); }
    void set(int address, const QVector<quint16> &words)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int a = address;
        for (quint16 w : words)
            mapping->tab_registers[a++] = w;
    }
    QVector<quint16> get(int address, int count)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return QVector<quint16>(mapping->tab_registers + address, mapping->tab_registers + address + count);
    }

private:
    void serve()
    {
        uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
        while (running) {
            const int length = modbus_receive(context, request);
            if (length > 0) {
                std::lock_guard<std::mutex> lock(mutex);
                modbus_reply(context, request, length, mapping);
            }
        }
    }

    Pty pty;
    modbus_t *context = nullptr;
    modbus_mapping_t *mapping = nullptr;
    std::mutex mutex;
    std::atomic<bool> running{true};
    std::thread worker;
};

} // namespace

class TestLibmodbus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsWordsAndTexts();
    void readsFloatsInBothOrders_data();
    void readsFloatsInBothOrders();
    void writesAreAccepted();
    void exceptionReplyFails();

private:
    std::unique_ptr<LibmodbusSlave> slave;
    std::unique_ptr<Modbus> modbus;
};

void TestLibmodbus::init()
{
    slave = std::make_unique<LibmodbusSlave>();
    modbus = std::make_unique<Modbus>(accessCode);
    QVERIFY(modbus->openSerial(ConnectInfo{slaveId, slave->port(), 0, 0}));
}

void TestLibmodbus::cleanup()
{
    modbus.reset();
    slave.reset();
}

void TestLibmodbus::readsWordsAndTexts()
{
    slave->set(Constant::prodType, {5});
    slave->set(Constant::address485, {slaveId, 2, 3});
    slave->set(Constant::modelName, {0x5255, 0x5649, 0x2D4D, 0x3437, 0x0000}); // "RUVI-M47"
    QCOMPARE(modbus->readInt(slaveId, Constant::prodType, 1).value_or(QVector<quint16>()), QVector<quint16>{5});
    QCOMPARE(modbus->readInt(slaveId, Constant::address485, 3).value_or(QVector<quint16>()),
             QVector<quint16>({slaveId, 2, 3}));
    QCOMPARE(modbus->readString(slaveId, Constant::modelName).value_or("(failed)"), QString("RUVI-M47"));
}

void TestLibmodbus::readsFloatsInBothOrders_data()
{
    QTest::addColumn<bool>("swap");
    QTest::newRow("ABCD") << false;
    QTest::newRow("CDAB") << true;
}

void TestLibmodbus::readsFloatsInBothOrders()
{
    QFETCH(bool, swap);
    const auto pair = [swap](const quint16 f[2]) {
        return swap ? QVector<quint16>{f[1], f[0]} : QVector<quint16>{f[0], f[1]};
    };
    slave->set(Constant::tempFloat, pair(f23_5));
    slave->set(Constant::tempFloat + 2, pair(f100));
    slave->set(Constant::tempFloat + 4, pair(f123456));
    QVector<double> buffer(3, -1);
    QVERIFY(modbus->readFloat(slaveId, Constant::tempFloat, 3, buffer, swap));
    QCOMPARE(buffer, QVector<double>({23.5, 100.0, 123456.0}));
}

void TestLibmodbus::writesAreAccepted()
{
    QVERIFY(modbus->multipleWrite(slaveId, Constant::setpoint, 4, {0x0000, 0x42C8, 0x0000, 0x4000}));
    QCOMPARE(slave->get(Constant::setpoint, 4), QVector<quint16>({0x0000, 0x42C8, 0x0000, 0x4000}));
    QVERIFY(modbus->unlock(slaveId));
    QCOMPARE(slave->get(Constant::mainFunction, 2), QVector<quint16>({0x0101, accessCode}));
}

void TestLibmodbus::exceptionReplyFails()
{
    // Beyond libmodbus's 2000 registers: it answers with an illegal-data-address exception.
    QVERIFY(!modbus->readInt(slaveId, 1999, 2));
    QVERIFY(!modbus->multipleWrite(slaveId, 1999, 2, {1, 2}));
    QVERIFY(modbus->readInt(slaveId, 1998, 2)); // and the line is still in step
}

QTEST_GUILESS_MAIN(TestLibmodbus)
#include "tst_libmodbus.moc"
