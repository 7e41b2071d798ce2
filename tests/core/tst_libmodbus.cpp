// libmodbus as the slave: an independent implementation must accept our function 3 and 16
// requests, and we must decode its replies, so that a slip repeated in our own frame code and its
// tests cannot pass unnoticed. Every case runs twice: over RTU on a pseudo-terminal, and over
// Modbus TCP with libmodbus's TCP server as the gateway.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "model/constant.h"
#include "pseudoterminal.h"

#include <QtTest>
#include <arpa/inet.h>
#include <atomic>
#include <modbus/modbus.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(Values::WordOrder)

namespace {

constexpr int slaveId = 17;
constexpr quint16 accessCode = 0xBEEF;

// Golden floats: 23.5 is 0x41BC0000, 100.0 is 0x42C80000, 123456.0 is 0x47F12000.
constexpr quint16 f23_5[2] = {0x41BC, 0x0000};
constexpr quint16 f100[2] = {0x42C8, 0x0000};
constexpr quint16 f123456[2] = {0x47F1, 0x2000};

// A libmodbus slave on its own thread: RTU on the master end of a pseudo-terminal, or a Modbus
// TCP server on a free port of 127.0.0.1 taking one client. Its holding registers are indexed by
// the request's address field.
class LibmodbusSlave
{
public:
    explicit LibmodbusSlave(bool tcp) : tcp(tcp)
    {
        if (tcp) {
            context = modbus_new_tcp("127.0.0.1", 0);
            listener = modbus_tcp_listen(context, 1);
            sockaddr_in bound{};
            socklen_t length = sizeof bound;
            if (listener < 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&bound), &length) != 0)
                qFatal("libmodbus does not listen");
            tcpPort = ntohs(bound.sin_port);
        } else {
            QString error;
            if (!pty.open(&error))
                qFatal("%s", qPrintable(error));
            context = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
            modbus_set_socket(context, pty.masterDescriptor());
        }
        mapping = modbus_mapping_new(0, 0, 2000, 0);
        modbus_set_slave(context, slaveId);
        modbus_set_indication_timeout(context, 0, 50000);
        worker = std::thread([this] { serve(); });
    }
    ~LibmodbusSlave()
    {
        running = false;
        worker.join();
        modbus_mapping_free(mapping);
        if (tcp) {
            modbus_close(context);
            ::close(listener);
        }
        modbus_free(context); // a pseudo-terminal's descriptor is its own
    }

    QString port() const { return tcp ? QString("modbus-tcp://127.0.0.1:%1").arg(tcpPort) : pty.serialPath(); }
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
        if (tcp && !accepted())
            return;
        uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
        while (running) {
            const int length = modbus_receive(context, request);
            if (length > 0) {
                std::lock_guard<std::mutex> lock(mutex);
                modbus_reply(context, request, length, mapping);
            }
        }
    }

    // Waits for the client while the slave runs.
    bool accepted()
    {
        pollfd waiting{listener, POLLIN, 0};
        while (running)
            if (poll(&waiting, 1, 50) > 0)
                return modbus_tcp_accept(context, &listener) >= 0;
        return false;
    }

    const bool tcp;
    PseudoTerminal pty;
    int listener = -1;
    int tcpPort = 0;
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

public:
    explicit TestLibmodbus(bool tcp) : tcp(tcp) {}

private slots:
    void init();
    void cleanup();
    void readsWordsAndTexts();
    void readsFloatsInBothOrders_data();
    void readsFloatsInBothOrders();
    void writesAreAccepted();
    void exceptionReplyFails();

private:
    const bool tcp;
    std::unique_ptr<LibmodbusSlave> slave;
    std::unique_ptr<SerialLine> line;
    std::optional<Requests> device;
};

void TestLibmodbus::init()
{
    slave = std::make_unique<LibmodbusSlave>(tcp);
    line = std::make_unique<SerialLine>();
    QVERIFY(line->open(ConnectInfo{slaveId, slave->port(), 0, 0}));
    device = line->requests(slaveId, ConnectionSequence::defaultTimings());
}

void TestLibmodbus::cleanup()
{
    device.reset();
    line.reset();
    slave.reset();
}

void TestLibmodbus::readsWordsAndTexts()
{
    slave->set(Constant::prodType, {5});
    slave->set(Constant::address485, {slaveId, 2, 3});
    slave->set(Constant::modelName, {0x5255, 0x5649, 0x2D4D, 0x3437, 0x0000}); // "RUVI-M47"
    QCOMPARE(device->words(Constant::prodType, 1).value_or(QVector<quint16>()), QVector<quint16>{5});
    QCOMPARE(device->words(Constant::address485, 3).value_or(QVector<quint16>()), QVector<quint16>({slaveId, 2, 3}));
    QCOMPARE(device->text(Constant::modelName).value_or("(failed)"), QString("RUVI-M47"));
}

void TestLibmodbus::readsFloatsInBothOrders_data()
{
    QTest::addColumn<Values::WordOrder>("order");
    QTest::newRow("ABCD") << Values::WordOrder::ABCD;
    QTest::newRow("CDAB") << Values::WordOrder::CDAB;
}

void TestLibmodbus::readsFloatsInBothOrders()
{
    QFETCH(Values::WordOrder, order);
    const auto pair = [order](const quint16 f[2]) {
        return order == Values::WordOrder::CDAB ? QVector<quint16>{f[1], f[0]} : QVector<quint16>{f[0], f[1]};
    };
    slave->set(Constant::tempFloat, pair(f23_5));
    slave->set(Constant::tempFloat + 2, pair(f100));
    slave->set(Constant::tempFloat + 4, pair(f123456));
    QCOMPARE(device->floats(Constant::tempFloat, 3, order), std::optional<QVector<float>>({23.5f, 100.0f, 123456.0f}));
}

void TestLibmodbus::writesAreAccepted()
{
    QVERIFY(device->writeBlock(Constant::setpoint, {0x0000, 0x42C8, 0x0000, 0x4000}));
    QCOMPARE(slave->get(Constant::setpoint, 4), QVector<quint16>({0x0000, 0x42C8, 0x0000, 0x4000}));
    QVERIFY(device->writeWord(Constant::displayMode, 2));
    QCOMPARE(slave->get(Constant::displayMode, 1), QVector<quint16>({2}));
    QVERIFY(device->unlock(accessCode));
    QCOMPARE(slave->get(Constant::mainFunction, 2), QVector<quint16>({0x0101, accessCode}));
}

void TestLibmodbus::exceptionReplyFails()
{
    // Beyond libmodbus's 2000 registers: it answers with an illegal-data-address exception.
    QVERIFY(!device->words(1999, 2));
    QVERIFY(!device->writeBlock(1999, {1, 2}));
    QVERIFY(!device->writeWord(2000, 1));
    QVERIFY(device->words(1998, 2)); // and the line is still in step
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestLibmodbus rtu(false);
    TestLibmodbus modbusTcp(true);
    return QTest::qExec(&rtu, argc, argv) | QTest::qExec(&modbusTcp, argc, argv);
}
#include "tst_libmodbus.moc"
