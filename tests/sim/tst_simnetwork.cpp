// The simulator's network side: its Modbus TCP gateway checked by independent masters (mbpoll
// and libmodbus) first, then RTU over TCP and one client after another on both.
#include "line/frame.h"
#include "line/mbap.h"
#include "model/constant.h"
#include "quicksim.h"
#include "simulator.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>
#include <cerrno>
#include <modbus.h>

namespace {

constexpr int waitMs = 5000;

std::unique_ptr<Simulator> startNetworkSimulator(const QString &logPath = {})
{
    SimulatorOptions options = QuickSim::options(logPath);
    options.listenRtu = SimulatorOptions::Listen{};
    options.listenMbap = SimulatorOptions::Listen{};
    QString error;
    auto simulator =
        std::make_unique<Simulator>(QVector<DeviceConfig>{*parseDeviceConfig("id=1,temp=21.5,rh=40", &error),
                                                          *parseDeviceConfig("id=7,type=1", &error)},
                                    options);
    if (!simulator->start(&error))
        qFatal("%s", qPrintable(error));
    return simulator;
}

int portOf(const QString &address)
{
    return address.mid(address.lastIndexOf(':') + 1).toInt();
}

// One Modbus TCP exchange on socket: the reply ADU, or nothing when none came whole.
QByteArray exchange(QTcpSocket &socket, const QByteArray &request, int replyLength)
{
    socket.write(request);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.size() < replyLength && clock.elapsed() < waitMs && socket.waitForReadyRead(waitMs))
        reply += socket.readAll();
    return reply;
}

} // namespace

class TestSimNetwork : public QObject
{
    Q_OBJECT

private slots:
    void mbpollReadsThroughTheGateway();
    void libmodbusReadsAndWritesThroughTheGateway();
    void gatewayAnswersEachTransactionAndNamesAMissingTarget();
    void rtuOverTcpAnswersAsTheLine();
    void clientsOneAfterAnother();
};

void TestSimNetwork::mbpollReadsThroughTheGateway()
{
    const auto simulator = startNetworkSimulator();
    QProcess mbpoll;
    // -0: the register's address as on the wire.
    mbpoll.start("mbpoll", {"-m", "tcp", "-p", QString::number(portOf(simulator->mbapAddress())), "-a", "1", "-0", "-r",
                            QString::number(Constant::prodType), "-c", "1", "-1", "127.0.0.1"});
    QVERIFY2(mbpoll.waitForFinished(waitMs), "mbpoll did not finish");
    const QString output = QString::fromLocal8Bit(mbpoll.readAllStandardOutput());
    QCOMPARE(mbpoll.exitCode(), 0);
    const quint16 expected = *simulator->registerWord(1, Constant::prodType);
    QVERIFY2(output.contains(QString("[%1]: \t%2").arg(Constant::prodType).arg(expected)), qPrintable(output));
}

void TestSimNetwork::libmodbusReadsAndWritesThroughTheGateway()
{
    const auto simulator = startNetworkSimulator();
    const QByteArray port = QByteArray::number(portOf(simulator->mbapAddress()));
    modbus_t *context = modbus_new_tcp("127.0.0.1", port.toInt());
    QVERIFY(context);
    QVERIFY2(modbus_connect(context) == 0, modbus_strerror(errno));
    modbus_set_slave(context, 7);
    uint16_t words[8] = {};
    QCOMPARE(modbus_read_registers(context, Constant::serialNo, 8, words), 8);
    QCOMPARE(QVector<uint16_t>(words, words + 8), *simulator->registerWords(7, Constant::serialNo, 8));
    // A write while locked: the device's exception comes back through the gateway as it is.
    QCOMPARE(modbus_write_register(context, Constant::phyUnit, 1), -1);
    QCOMPARE(errno, int(EMBXILFUN));
    modbus_set_slave(context, 99);
    QCOMPARE(modbus_read_registers(context, Constant::prodType, 1, words), -1);
    QCOMPARE(errno, int(EMBXGTAR));
    modbus_close(context);
    modbus_free(context);
}

void TestSimNetwork::gatewayAnswersEachTransactionAndNamesAMissingTarget()
{
    const auto simulator = startNetworkSimulator();
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(portOf(simulator->mbapAddress())));
    QVERIFY(socket.waitForConnected(waitMs));
    const QByteArray pdu = Frame::readRequest(1, Constant::prodType, 1).mid(1, 5);
    // Two requests in one write: each answered in turn, with its own transaction identifier.
    socket.write(Mbap::encode(0x1234, 1, pdu));
    const QByteArray both = exchange(socket, Mbap::encode(0xBEEF, 1, pdu), 2 * (Mbap::headerLength + 4));
    QByteArray buffer = both;
    Mbap::Adu first, second;
    QCOMPARE(Mbap::take(buffer, first), Mbap::Cut::Complete);
    QCOMPARE(Mbap::take(buffer, second), Mbap::Cut::Complete);
    QCOMPARE(first.transaction, quint16(0x1234));
    QCOMPARE(second.transaction, quint16(0xBEEF));
    QCOMPARE(first.unit, quint8(1));
    QCOMPARE(first.pdu.toHex(),
             QByteArray("0302") +
                 QByteArray::number(*simulator->registerWord(1, Constant::prodType), 16).rightJustified(4, '0'));

    buffer = exchange(socket, Mbap::encode(7, 42, pdu), Mbap::headerLength + 2);
    Mbap::Adu missing;
    QCOMPARE(Mbap::take(buffer, missing), Mbap::Cut::Complete);
    QCOMPARE(missing.pdu.toHex(), QByteArray("830b"));
}

void TestSimNetwork::rtuOverTcpAnswersAsTheLine()
{
    const auto simulator = startNetworkSimulator();
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(portOf(simulator->rtuAddress())));
    QVERIFY(socket.waitForConnected(waitMs));
    const QByteArray request = Frame::readRequest(7, Constant::prodType, 1);
    const QByteArray reply = exchange(socket, request, Frame::expectedReplyLength(request));
    QCOMPARE(Frame::verdictOf(request, reply), Frame::Verdict::Valid);
    QCOMPARE(quint16(quint8(reply[3]) << 8 | quint8(reply[4])), *simulator->registerWord(7, Constant::prodType));
    // A bad CRC gets no reply, as on the line.
    QByteArray bad = request;
    bad[bad.size() - 1] = char(bad.back() ^ 0x55);
    socket.write(bad);
    QVERIFY(!socket.waitForReadyRead(300));
}

void TestSimNetwork::clientsOneAfterAnother()
{
    const auto simulator = startNetworkSimulator();
    const QByteArray request = Frame::readRequest(1, Constant::prodType, 1);
    for (const QString &address : {simulator->rtuAddress(), simulator->rtuAddress(), simulator->mbapAddress()}) {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", quint16(portOf(address)));
        QVERIFY(socket.waitForConnected(waitMs));
        if (address == simulator->mbapAddress())
            QCOMPARE(exchange(socket, Mbap::encode(1, 1, request.mid(1, 5)), Mbap::headerLength + 4).size(),
                     Mbap::headerLength + 4);
        else
            QCOMPARE(Frame::verdictOf(request, exchange(socket, request, 7)), Frame::Verdict::Valid);
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            QVERIFY(socket.waitForDisconnected(waitMs));
    }
}

QTEST_GUILESS_MAIN(TestSimNetwork)
#include "tst_simnetwork.moc"
