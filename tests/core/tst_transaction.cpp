#include "constant.h"
#include "frame.h"
#include "modbus.h"
#include "scriptedpeer.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QtTest>

using Piece = ScriptedPeer::Piece;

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

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void acceptsOnlyValidReplies_data();
    void acceptsOnlyValidReplies();
    void splitReplyIsJoined();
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
    Modbus modbus(0x1234);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    const auto words = modbus.readInt(1, Constant::prodType, 1);
    QCOMPARE(words.has_value(), accepted);
    if (accepted)
        QCOMPARE(words->value(0), quint16(5));
    QCOMPARE(peer.requests().value(0).toHex(' '), QByteArray("01 03 01 5e 00 01 e4 24"));
}

void TestTransaction::splitReplyIsJoined()
{
    ScriptedPeer peer([](const QByteArray &) {
        return QList<Piece>{{5, prodTypeReply.left(3)}, {20, prodTypeReply.mid(3)}};
    });
    Modbus modbus(0);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    QCOMPARE(modbus.readInt(1, Constant::prodType, 1).value_or(QVector<quint16>()), QVector<quint16>{5});
}

void TestTransaction::staleBytesAreDiscarded()
{
    // A late reply to an earlier request sits in the port when the next request goes out.
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{{30, prodTypeReply}}; });
    Modbus modbus(0);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    peer.inject(ScriptedPeer::withCrc(hex("0103020009")));
    QTest::qWait(50);
    QCOMPARE(modbus.readInt(1, Constant::prodType, 1).value_or(QVector<quint16>()), QVector<quint16>{5});
}

void TestTransaction::completeReplyReturnsEarly()
{
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{{2, prodTypeReply}}; });
    Modbus modbus(0);
    // A long fixed sleep, so that a loaded machine's late reply still tells early from not.
    Modbus::Timings timings;
    timings.word.sleepMs = 1000;
    modbus.setTimings(timings);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(modbus.readInt(1, Constant::prodType, 1));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
}

void TestTransaction::noReplyGivesUpWithinBound()
{
    ScriptedPeer peer([](const QByteArray &) { return QList<Piece>{}; });
    Modbus modbus(0);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!modbus.readInt(1, Constant::prodType, 1));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 140 && elapsed < 1450, qPrintable(QString::number(elapsed)));
    QVector<double> buffer(2, -7.0);
    QVERIFY(!modbus.readFloat(1, Constant::tempFloat, 2, buffer, false));
    QCOMPARE(buffer, (QVector<double>{-7.0, -7.0}));
}

void TestTransaction::keepsInterFrameSilence()
{
    QCOMPARE(Transaction::silenceMicroseconds(9600), 4011);
    QCOMPARE(Transaction::silenceMicroseconds(19200), 2006);
    QCOMPARE(Transaction::silenceMicroseconds(38400), 1750);
    QCOMPARE(Transaction::silenceMicroseconds(115200), 1750);
}

void TestTransaction::unlockSendsAccessCode()
{
    QByteArray replyToSend;
    ScriptedPeer peer([&](const QByteArray &) { return QList<Piece>{{5, replyToSend}}; });
    Modbus modbus(0xBEEF);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));

    replyToSend = ScriptedPeer::withCrc(hex("011003000002"));
    QVERIFY(modbus.unlock(1));
    QCOMPARE(peer.requests().value(0), ScriptedPeer::withCrc(hex("011003000002040101BEEF")));

    replyToSend[7] = char(replyToSend[7] ^ 0xFF);
    QVERIFY(!modbus.unlock(1));
    replyToSend = ScriptedPeer::withCrc(hex("019001"));
    QVERIFY(!modbus.unlock(1));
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
    Modbus modbus(0);
    QVERIFY(modbus.openSerial(infoFor(peer.port())));
    QCOMPARE(modbus.readString(1, Constant::modelName), std::optional<QString>("HTX-40"));
    QVector<double> buffer(2);
    QVERIFY(modbus.readFloat(1, Constant::tempFloat, 2, buffer, false));
    QCOMPARE(buffer, (QVector<double>{23.5, 100.0}));
    QVERIFY(!modbus.readString(1, Constant::serialNo));
}

void TestTransaction::missingPortSendsNothing()
{
    Modbus modbus(0);
    QVERIFY(!modbus.openSerial(infoFor("/dev/ruvi-no-such-port")));
    QVERIFY(!modbus.readInt(1, Constant::prodType, 1));
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
