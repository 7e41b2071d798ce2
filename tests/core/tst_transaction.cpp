#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "line/charactertime.h"
#include "line/frame.h"
#include "model/constant.h"
#include "scriptedpeer.h"
#include "testtimings.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QtTest>
#include <atomic>

using Piece = ScriptedPeer::Piece;
Q_DECLARE_METATYPE(QList<Piece>)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

ConnectInfo infoFor(const QString &port)
{
    return ConnectInfo{1, port, 0, 0};
}

// Device 1 answering a read of prodType with product type 5: 01 03 02 00 05 78 47.
const QByteArray prodTypeReply = hex("01030200057847");

// A line of its own to device 1, with the connection sequence's waits unless told otherwise.
struct DeviceLine
{
    explicit DeviceLine(const RequestTimings &timings = ConnectionSequence::defaultTimings())
        : device(serial.requests(1, timings))
    {
    }
    bool open(const QString &port) { return serial.open(infoFor(port)); }

    SerialLine serial;
    Requests device;
};

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void acceptsOnlyValidReplies_data();
    void acceptsOnlyValidReplies();
    void pausedReplyJoinedWithinGap_data();
    void pausedReplyJoinedWithinGap();
    void staleBytesAreDiscarded();
    void completeReplyReturnsEarly();
    void noReplyGivesUpWithinBound();
    void keepsInterFrameSilence();
    void unlockSendsAccessCode();
    void readsTextsAndFloats();
    void missingPortSendsNothing();
};

void TestTransaction::acceptsOnlyValidReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("01 03 02 00 05 78 47") << prodTypeReply << true;
    QTest::newRow("exception") << ScriptedPeer::withCrc(hex("018302")) << false;
    QTest::newRow("wrong CRC") << hex("01030200057848") << false;
    QTest::newRow("wrong device") << ScriptedPeer::withCrc(hex("0203020005")) << false;
    QTest::newRow("short") << hex("0103020005") << false;
    QTest::newRow("garbage") << hex("DEADBEEF00112233") << false;
}

void TestTransaction::acceptsOnlyValidReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    ScriptedPeer peer([&](const QByteArray &) { return QList<Piece>{{5, reply}}; });
    DeviceLine line;
    QVERIFY(line.open(peer.port()));
    const auto words = line.device.words(Constant::prodType, 1);
    QCOMPARE(words.has_value(), accepted);
    if (accepted)
        QCOMPARE(words->value(0), quint16(5));
    QCOMPARE(peer.requests().value(0).toHex(' '), QByteArray("01 03 01 5e 00 01 e4 24"));
}

void TestTransaction::pausedReplyJoinedWithinGap_data()
{
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("words");
    QTest::addColumn<QList<Piece>>("pieces");
    QTest::addColumn<bool>("whole");
    QByteArray data; // its first word 0x0001
    for (int i = 0; i < 36; ++i)
        data.append(char(i));
    const QByteArray block = ScriptedPeer::readReply(1, data); // 41 bytes
    const QList<Piece> latencyTimer{{5, block.left(14)}, {16, block.mid(14, 14)}, {16, block.mid(28)}};
    // The rest of the 41 bytes after 3 takes 44 ms at 9600 baud, 4 ms at 115200.
    const QList<Piece> restInOne{{5, block.left(3)}, {60, block.mid(3)}};
    QTest::newRow("9600: two pieces 20 ms apart, a slow device")
        << 0 << 1 << QList<Piece>{{5, prodTypeReply.left(3)}, {20, prodTypeReply.mid(3)}} << true;
    QTest::newRow("9600: chunks 16 ms apart, an FTDI adapter's latency timer") << 0 << 18 << latencyTimer << true;
    QTest::newRow("115200: chunks 16 ms apart") << 4 << 18 << latencyTimer << true;
    QTest::newRow("9600: the rest in one piece after its time on the line") << 0 << 18 << restInOne << true;
    QTest::newRow("115200: the same pause is a broken reply") << 4 << 18 << restInOne << false;
}

void TestTransaction::pausedReplyJoinedWithinGap()
{
    // A reply that pauses is whole while the rest comes within the time it takes on the line at
    // the baud rate and an adapter's latency; a longer pause breaks it off, however long the
    // request's own waits.
    QFETCH(int, baudIndex);
    QFETCH(int, words);
    QFETCH(QList<Piece>, pieces);
    QFETCH(bool, whole);
    ScriptedPeer peer([&](const QByteArray &) { return pieces; });
    DeviceLine line;
    QVERIFY(line.serial.open(ConnectInfo{1, peer.port(), baudIndex, 0}));
    const auto read = line.device.words(Constant::prodType, words);
    QCOMPARE(read.has_value(), whole);
    if (whole)
        QCOMPARE(read->first(), quint16(words == 1 ? 5 : 0x0001));
    else
        QCOMPARE(line.device.lastFailure()->reply.verdict, Frame::Verdict::Incomplete);
}

void TestTransaction::staleBytesAreDiscarded()
{
    // A late reply to an earlier request sits in the port when the next request goes out.
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{{30, prodTypeReply}}; });
    DeviceLine line;
    QVERIFY(line.open(peer.port()));
    peer.inject(ScriptedPeer::withCrc(hex("0103020009")));
    QTest::qWait(50);
    QCOMPARE(line.device.words(Constant::prodType, 1).value_or(QVector<quint16>()), QVector<quint16>{5});
}

void TestTransaction::completeReplyReturnsEarly()
{
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{{2, prodTypeReply}}; });
    // A long fixed sleep, so that a loaded machine's late reply still tells early from not.
    RequestTimings timings = ConnectionSequence::defaultTimings();
    timings.words.sleepMs = 1000;
    DeviceLine line(timings);
    QVERIFY(line.open(peer.port()));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(line.device.words(Constant::prodType, 1));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
}

void TestTransaction::noReplyGivesUpWithinBound()
{
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{}; });
    DeviceLine line;
    QVERIFY(line.open(peer.port()));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!line.device.words(Constant::prodType, 1));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 140 && elapsed < 1450, qPrintable(QString::number(elapsed)));
    QVERIFY(!line.device.floats(Constant::tempFloat, 2, Values::WordOrder::ABCD));
}

void TestTransaction::keepsInterFrameSilence()
{
    QCOMPARE(CharacterTime::silenceMicroseconds(9600), 4011);
    QCOMPARE(CharacterTime::silenceMicroseconds(19200), 2006);
    QCOMPARE(CharacterTime::silenceMicroseconds(38400), 1750);
    QCOMPARE(CharacterTime::silenceMicroseconds(115200), 1750);
}

void TestTransaction::unlockSendsAccessCode()
{
    // The echo, the echo with its CRC broken, an exception: one to each unlock, in turn, so that
    // the peer's thread reads nothing the test changes.
    const QByteArray echo = ScriptedPeer::withCrc(hex("011003000002"));
    QByteArray broken = echo;
    broken[7] = char(broken[7] ^ 0xFF);
    const QList<QByteArray> replies{echo, broken, ScriptedPeer::withCrc(hex("019001"))};
    std::atomic<int> next{0};
    ScriptedPeer peer([&](const QByteArray &) { return QList<Piece>{{5, replies.value(next++)}}; });
    DeviceLine line(TestTimings::requests());
    QVERIFY(line.open(peer.port()));

    QVERIFY(line.device.unlock(0xBEEF));
    QCOMPARE(peer.requests().value(0), ScriptedPeer::withCrc(hex("011003000002040101BEEF")));
    QVERIFY(!line.device.unlock(0xBEEF));
    QVERIFY(!line.device.unlock(0xBEEF));
    QCOMPARE(peer.requests().size(), 3);
}

void TestTransaction::readsTextsAndFloats()
{
    ScriptedPeer peer([](const QByteArray &request) {
        if (request == Frame::readRequest(1, Constant::modelName, 8))
            return QList<Piece>{
                {5, ScriptedPeer::withCrc(hex("010310") + QByteArray("HTX-40\0\0\0\0\0\0\0\0\0\0", 16))}};
        if (request == Frame::floatReadRequest(1, Constant::tempFloat, 2))
            return QList<Piece>{{5, hex("01030841BC000042C80000B866")}};
        return QList<Piece>{{5, ScriptedPeer::withCrc(hex("018302"))}};
    });
    DeviceLine line;
    QVERIFY(line.open(peer.port()));
    QCOMPARE(line.device.text(Constant::modelName), std::optional<QString>("HTX-40"));
    QCOMPARE(line.device.floats(Constant::tempFloat, 2, Values::WordOrder::ABCD),
             std::optional<QVector<float>>({23.5f, 100.0f}));
    QVERIFY(!line.device.text(Constant::serialNo));
}

void TestTransaction::missingPortSendsNothing()
{
    DeviceLine line;
    QVERIFY(!line.open("/dev/ruvi-no-such-port"));
    QVERIFY(!line.device.words(Constant::prodType, 1));
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
