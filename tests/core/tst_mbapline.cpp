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
// What the gateway sends back to the ADU of transaction, its sending-th sent.
using ReplyTo = std::function<QByteArray(quint16 transaction, int sending)>;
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

namespace {

// The reply to a read of one word with byte at of its header set to value.
ReplyTo withHeaderByte(int at, char value)
{
    return [at, value](quint16 t, int) {
        QByteArray adu = wordReply(t);
        adu[at] = value;
        return adu;
    };
}

ReplyTo exception(const char *pduHex)
{
    return [pdu = QByteArray::fromHex(pduHex)](quint16 t, int) { return Mbap::encode(t, 1, pdu); };
}

} // namespace

void TestMbapLine::replies_data()
{
    using V = Frame::Verdict;
    QTest::addColumn<ReplyTo>("reply");
    // Each exchange the tap is told of, one retry allowed; the last is the transaction's verdict.
    QTest::addColumn<QList<V>>("tapped");
    QTest::addColumn<int>("sendings");
    // As the line's counters count them: the gateway's "no device answered" is silence.
    QTest::addColumn<int>("noReply");
    QTest::addColumn<int>("badFrames");
    QTest::addColumn<QByteArray>("word"); // the word read, for a valid reply
    const QList<V> twice = {V::WrongLength, V::WrongLength};
    QTest::newRow("valid") << ReplyTo([](quint16 t, int) { return wordReply(t); }) << QList<V>{V::Valid} << 1 << 0 << 0
                           << QByteArray("00FF");
    QTest::newRow("another transaction") << ReplyTo([](quint16 t, int) { return wordReply(quint16(t + 1)); })
                                         << QList<V>{V::WrongTransaction, V::WrongTransaction} << 2 << 0 << 2
                                         << QByteArray();
    QTest::newRow("protocol 1") << withHeaderByte(3, 1) << QList<V>{V::WrongProtocol, V::WrongProtocol} << 2 << 0 << 2
                                << QByteArray();
    QTest::newRow("unit 2") << ReplyTo([](quint16 t, int) { return wordReply(t, 2); })
                            << QList<V>{V::WrongUnit, V::WrongUnit} << 2 << 0 << 2 << QByteArray();
    QTest::newRow("length short of the PDU") << withHeaderByte(5, 4) << twice << 2 << 0 << 2 << QByteArray();
    QTest::newRow("length 1") << withHeaderByte(5, 1) << twice << 2 << 0 << 2 << QByteArray();
    QTest::newRow("a second ADU after it")
        << ReplyTo([](quint16 t, int) { return wordReply(t) + wordReply(t); }) << twice << 2 << 0 << 2 << QByteArray();
    QTest::newRow("exception 10") << exception("830A") << QList<V>{V::GatewayPathUnavailable, V::GatewayPathUnavailable}
                                  << 2 << 2 << 0 << QByteArray();
    QTest::newRow("exception 11") << exception("830B") << QList<V>{V::GatewayTargetFailed, V::GatewayTargetFailed} << 2
                                  << 2 << 0 << QByteArray();
    // The device's own answer: not sent again.
    QTest::newRow("exception 2") << exception("8302") << QList<V>{V::Exception} << 1 << 0 << 0 << QByteArray();
    QTest::newRow("header only") << ReplyTo([](quint16 t, int) { return wordReply(t).left(Mbap::headerLength); })
                                 << QList<V>{V::Incomplete, V::Incomplete} << 2 << 0 << 2 << QByteArray();
    QTest::newRow("nothing") << ReplyTo([](quint16, int) { return QByteArray(); }) << QList<V>{V::NoReply, V::NoReply}
                             << 2 << 2 << 0 << QByteArray();
    // The first sending's reply comes only with the second's, just before it: drained by its
    // transaction, never taken for the second's.
    QTest::newRow("late reply") << ReplyTo([](quint16 t, int sending) {
        return sending == 1 ? QByteArray() : wordReply(1) + Mbap::encode(t, 1, QByteArray::fromHex("030200AA"));
    }) << QList<V>{V::NoReply, V::LateReply, V::Valid}
                                << 2 << 1 << 0 << QByteArray("00AA");
}

void TestMbapLine::replies()
{
    QFETCH(ReplyTo, reply);
    QFETCH(QList<Frame::Verdict>, tapped);
    QFETCH(int, sendings);
    QFETCH(int, noReply);
    QFETCH(int, badFrames);
    QFETCH(QByteArray, word);
    ScriptedGateway gateway;
    gateway.answer = [&](const QByteArray &adu, int sending) { return reply(transactionOf(adu), sending); };
    ModbusLine line(gateway);
    line.setFraming(Framing::Mbap);
    line.setOptions({0, 1, 0});
    LineTap tap;
    Recorder recorder;
    tap.setObserver(&recorder);
    line.setTap(&tap);
    const Reply got = line.transact(prodType, timing);
    QCOMPARE(got.verdict, tapped.last());
    if (got.valid())
        QCOMPARE(got.bytes, Mbap::toRtu(1, QByteArray::fromHex("0302" + word)));
    QCOMPARE(gateway.sent.size(), sendings);
    QCOMPARE(transactionOf(gateway.sent.last()), quint16(sendings));
    QList<Frame::Verdict> seen;
    for (const LineTap::Exchange &exchange : recorder.seen)
        seen << exchange.verdict;
    QCOMPARE(seen, tapped);
    // Tapped as on the wire: the ADU sent and what came, framed as such.
    QCOMPARE(recorder.seen.last().request, gateway.sent.last());
    QCOMPARE(recorder.seen.last().framing, Framing::Mbap);
    QCOMPARE(recorder.counters.noReply, noReply);
    QCOMPARE(recorder.counters.badFrames, badFrames);
}

QTEST_APPLESS_MAIN(TestMbapLine)
#include "tst_mbapline.moc"
