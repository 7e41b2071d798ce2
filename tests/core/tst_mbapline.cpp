// The line framed for a Modbus TCP gateway, against a peer that answers each ADU as scripted:
// the header of each request, every way a reply's header can be wrong, the gateway's
// exceptions counted as no reply, and a late reply drained by its transaction, never taken.
#include "line/linecounters.h"
#include "line/linetap.h"
#include "line/mbap.h"
#include "line/modbusline.h"
#include "model/constant.h"

#include <QtEndian>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(Frame::Verdict)
using ReplyTo = std::function<QByteArray(quint16 transaction)>;
Q_DECLARE_METATYPE(ReplyTo)

namespace {

const Timing timing{10, 20, 20};
const QByteArray prodType = Frame::readRequest(1, Constant::prodType, 1);

quint16 transactionOf(const QByteArray &adu)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(adu.constData()));
}

// The reply to a read of one word, 0x00FF, from unit to transaction.
QByteArray wordReply(quint16 transaction, quint8 unit = 1)
{
    return Mbap::encode(transaction, unit, QByteArray::fromHex("030200FF"));
}

// The bytes of a gateway: what answer() gives for each ADU written is what comes in next. It
// never makes the line wait: what has not come when asked does not come.
class ScriptedGateway : public ByteLink
{
public:
    std::function<QByteArray(const QByteArray &adu, int sending)> answer;
    QList<QByteArray> sent;

    bool isOpen() const override { return true; }
    void write(const QByteArray &bytes) override
    {
        sent.append(bytes);
        in += answer(bytes, sent.size());
    }
    bool waitForWritten(int) override { return true; }
    bool waitForReadyRead(int) override { return !in.isEmpty(); }
    qint64 bytesAvailable() const override { return in.size(); }
    QByteArray readAll() override { return std::exchange(in, QByteArray()); }
    void discardInput() override { in.clear(); }
    QString name() const override { return "modbus-tcp://gateway"; }
    int baudRate() const override { return 9600; }
    QSerialPort::Parity parity() const override { return QSerialPort::NoParity; }
    QSerialPort::StopBits stopBits() const override { return QSerialPort::OneStop; }

private:
    QByteArray in;
};

struct Recorder : LineTap::Observer
{
    QList<LineTap::Exchange> seen;
    LineCounters counters;
    void exchanged(const LineTap::Exchange &exchange) override
    {
        seen.append(exchange);
        counters.add(exchange.verdict, exchange.roundTripUs);
    }
};

} // namespace

class TestMbapLine : public QObject
{
    Q_OBJECT

private slots:
    void requestsCarryTheirOwnHeader();
    void replies_data();
    void replies();
    void lateReplyIsDrainedByItsTransaction();
};

void TestMbapLine::requestsCarryTheirOwnHeader()
{
    ScriptedGateway gateway;
    gateway.answer = [](const QByteArray &adu, int) { return wordReply(transactionOf(adu), 7); };
    ModbusLine line(gateway);
    line.setFraming(Framing::Mbap);
    const QByteArray request = Frame::readRequest(7, Constant::prodType, 1);
    for (int i = 0; i < 2; ++i) {
        const Reply reply = line.transact(request, timing);
        QVERIFY(reply.valid());
        // The caller gets the reply as an RTU frame, whatever the framing.
        QCOMPARE(reply.bytes, Mbap::toRtu(7, QByteArray::fromHex("030200FF")));
    }
    // Transaction, protocol 0, the length of unit and PDU, the unit as the device ID, no CRC.
    QCOMPARE(gateway.sent, QList<QByteArray>({QByteArray::fromHex("0001000000060703015E0001"),
                                              QByteArray::fromHex("0002000000060703015E0001")}));
}

void TestMbapLine::replies_data()
{
    QTest::addColumn<ReplyTo>("reply");
    QTest::addColumn<Frame::Verdict>("verdict");
    QTest::addColumn<int>("sendings"); // with one retry
    QTest::newRow("valid") << ReplyTo([](quint16 t) { return wordReply(t); }) << Frame::Verdict::Valid << 1;
    QTest::newRow("another transaction") << ReplyTo([](quint16 t) { return wordReply(quint16(t + 1)); })
                                         << Frame::Verdict::WrongTransaction << 2;
    QTest::newRow("protocol 1") << ReplyTo([](quint16 t) {
        QByteArray adu = wordReply(t);
        adu[3] = 1;
        return adu;
    }) << Frame::Verdict::WrongProtocol
                                << 2;
    QTest::newRow("unit 2") << ReplyTo([](quint16 t) { return wordReply(t, 2); }) << Frame::Verdict::WrongUnit << 2;
    QTest::newRow("length short of the PDU") << ReplyTo([](quint16 t) {
        QByteArray adu = wordReply(t);
        adu[5] = 4;
        return adu;
    }) << Frame::Verdict::WrongLength << 2;
    QTest::newRow("length 1") << ReplyTo([](quint16 t) {
        QByteArray adu = wordReply(t);
        adu[5] = 1;
        return adu;
    }) << Frame::Verdict::WrongLength
                              << 2;
    QTest::newRow("a second ADU after it")
        << ReplyTo([](quint16 t) { return wordReply(t) + wordReply(t); }) << Frame::Verdict::WrongLength << 2;
    QTest::newRow("exception 10") << ReplyTo([](quint16 t) { return Mbap::encode(t, 1, QByteArray::fromHex("830A")); })
                                  << Frame::Verdict::GatewayPathUnavailable << 2;
    QTest::newRow("exception 11") << ReplyTo([](quint16 t) { return Mbap::encode(t, 1, QByteArray::fromHex("830B")); })
                                  << Frame::Verdict::GatewayTargetFailed << 2;
    // The device's own answer: not sent again.
    QTest::newRow("exception 2") << ReplyTo([](quint16 t) { return Mbap::encode(t, 1, QByteArray::fromHex("8302")); })
                                 << Frame::Verdict::Exception << 1;
    QTest::newRow("header only") << ReplyTo([](quint16 t) { return wordReply(t).left(Mbap::headerLength); })
                                 << Frame::Verdict::Incomplete << 2;
    QTest::newRow("nothing") << ReplyTo([](quint16) { return QByteArray(); }) << Frame::Verdict::NoReply << 2;
}

void TestMbapLine::replies()
{
    QFETCH(ReplyTo, reply);
    QFETCH(Frame::Verdict, verdict);
    QFETCH(int, sendings);
    ScriptedGateway gateway;
    gateway.answer = [&](const QByteArray &adu, int) { return reply(transactionOf(adu)); };
    ModbusLine line(gateway);
    line.setFraming(Framing::Mbap);
    line.setOptions({0, 1, 0});
    LineTap tap;
    Recorder recorder;
    tap.setObserver(&recorder);
    line.setTap(&tap);
    QCOMPARE(line.transact(prodType, timing).verdict, verdict);
    QCOMPARE(gateway.sent.size(), sendings);
    QCOMPARE(transactionOf(gateway.sent.last()), quint16(sendings));
    // Tapped as on the wire: the ADU sent and what came, framed as such.
    QCOMPARE(recorder.seen.last().request, gateway.sent.last());
    QCOMPARE(recorder.seen.last().framing, Framing::Mbap);
    // The gateway's "no device answered" counts as silence, not as a bad frame.
    const bool silent = Frame::isNoReply(verdict);
    QCOMPARE(recorder.counters.noReply, silent ? sendings : 0);
    QCOMPARE(recorder.counters.badFrames, silent || sendings == 1 ? 0 : sendings);
}

void TestMbapLine::lateReplyIsDrainedByItsTransaction()
{
    ScriptedGateway gateway;
    // The first sending's reply comes only with the second's, just before it.
    gateway.answer = [](const QByteArray &adu, int sending) {
        return sending == 1 ? QByteArray()
                            : wordReply(1) + Mbap::encode(transactionOf(adu), 1, QByteArray::fromHex("030200AA"));
    };
    ModbusLine line(gateway);
    line.setFraming(Framing::Mbap);
    line.setOptions({0, 1, 0});
    LineTap tap;
    Recorder recorder;
    tap.setObserver(&recorder);
    line.setTap(&tap);
    const Reply reply = line.transact(prodType, timing);
    QVERIFY(reply.valid());
    QCOMPARE(reply.bytes, Mbap::toRtu(1, QByteArray::fromHex("030200AA")));
    QCOMPARE(recorder.seen.size(), 3);
    QCOMPARE(recorder.seen.at(0).verdict, Frame::Verdict::NoReply);
    QCOMPARE(recorder.seen.at(1).verdict, Frame::Verdict::LateReply);
    QCOMPARE(recorder.seen.at(1).reply, wordReply(1));
    QCOMPARE(recorder.seen.at(2).verdict, Frame::Verdict::Valid);
}

QTEST_APPLESS_MAIN(TestMbapLine)
#include "tst_mbapline.moc"
