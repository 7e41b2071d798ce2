#include "line/frame.h"

#include <QtTest>

using Frame::ReplyState;
using Frame::Verdict;
Q_DECLARE_METATYPE(Frame::ReplyState)
Q_DECLARE_METATYPE(Frame::Verdict)

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void requests_data();
    void requests();
    void judge_data();
    void judge();
    void exceptionNames_data();
    void exceptionNames();
};

void TestFrame::crc_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("crc");
    QTest::newRow("11 03 00 6B 00 03") << QByteArray::fromHex("1103006B0003") << QByteArray::fromHex("7687");
    QTest::newRow("01 03 00 00 00 01") << QByteArray::fromHex("010300000001") << QByteArray::fromHex("840A");
    QTest::newRow("01 03 01 5E 00 01") << QByteArray::fromHex("0103015E0001") << QByteArray::fromHex("E424");
    QTest::newRow("01 03 02 00 05") << QByteArray::fromHex("0103020005") << QByteArray::fromHex("7847");
}

void TestFrame::crc()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, crc);
    QByteArray withCrc = frame;
    Frame::appendCrc(withCrc);
    QCOMPARE(withCrc, frame + crc);
    QVERIFY(Frame::hasValidCrc(withCrc));
    withCrc[withCrc.size() - 1] = char(withCrc.back() ^ 1);
    QVERIFY(!Frame::hasValidCrc(withCrc));
}

void TestFrame::requests_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("replyLength");
    QTest::newRow("one word at 0") << Frame::readRequest(1, 0, 1) << QByteArray::fromHex("010300000001840A") << 7;
    QTest::newRow("prodType") << Frame::readRequest(1, 350, 1) << QByteArray::fromHex("0103015E0001E424") << 7;
    QTest::newRow("two floats at tempFloat")
        << Frame::floatReadRequest(1, 1024, 2) << QByteArray::fromHex("0103040000044539") << 13;
    QTest::newRow("nine floats") << Frame::floatReadRequest(1, 1024, 9) << Frame::readRequest(1, 1024, 18) << 41;
    QTest::newRow("0x0501 to mainFunction")
        << Frame::writeMultipleRequest(1, 768, {0x0501, 1}) << QByteArray::fromHex("01100300000204050100017793") << 8;
    QByteArray single = QByteArray::fromHex("01060168000200");
    single.chop(1);
    Frame::appendCrc(single);
    QTest::newRow("write single") << Frame::writeSingleRequest(1, 360, 2) << single << 8;
}

void TestFrame::requests()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, wire);
    QFETCH(int, replyLength);
    QCOMPARE(built.toHex(' '), wire.toHex(' '));
    QCOMPARE(Frame::expectedReplyLength(built), replyLength);
}

void TestFrame::judge_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<ReplyState>("state");
    // What the tap reports when the transaction ends on these bytes.
    QTest::addColumn<Verdict>("verdict");
    const auto crc = [](const char *hex) {
        QByteArray f = QByteArray::fromHex(hex);
        Frame::appendCrc(f);
        return f;
    };
    const QByteArray read1 = Frame::readRequest(1, 350, 1);
    const QByteArray write = Frame::writeMultipleRequest(1, 768, {0x0101, 1});
    const QByteArray single = Frame::writeSingleRequest(2, 360, 2);
    QTest::newRow("01 03 02 00 05 78 47")
        << read1 << QByteArray::fromHex("01030200057847") << ReplyState::Valid << Verdict::Valid;
    QTest::newRow("first byte only") << read1 << QByteArray::fromHex("01") << ReplyState::Incomplete
                                     << Verdict::Incomplete;
    QTest::newRow("missing CRC byte") << read1 << QByteArray::fromHex("010302000578") << ReplyState::Incomplete
                                      << Verdict::Incomplete;
    QTest::newRow("wrong CRC") << read1 << QByteArray::fromHex("01030200057848") << ReplyState::Invalid
                               << Verdict::BadCrc;
    QTest::newRow("other device") << read1 << crc("0203020005") << ReplyState::Invalid << Verdict::WrongAddress;
    QTest::newRow("other function") << read1 << crc("0104020005") << ReplyState::Invalid << Verdict::WrongFunction;
    QTest::newRow("wrong byte count") << read1 << crc("01030400050006") << ReplyState::Invalid << Verdict::WrongLength;
    QTest::newRow("too long") << read1 << crc("0103020005") + "x" << ReplyState::Invalid << Verdict::WrongLength;
    QTest::newRow("exception") << read1 << crc("018302") << ReplyState::Exception << Verdict::Exception;
    QTest::newRow("exception, no CRC yet")
        << read1 << QByteArray::fromHex("018302") << ReplyState::Incomplete << Verdict::Incomplete;
    QTest::newRow("exception, bad CRC") << read1 << QByteArray::fromHex("0183020000") << ReplyState::Invalid
                                        << Verdict::BadCrc;
    QTest::newRow("16 echo") << write << crc("011003000002") << ReplyState::Valid << Verdict::Valid;
    QTest::newRow("16 wrong quantity") << write << crc("011003000003") << ReplyState::Invalid << Verdict::WrongEcho;
    QTest::newRow("16 exception") << write << crc("019004") << ReplyState::Exception << Verdict::Exception;
    QTest::newRow("6 echo") << single << crc("020601680002") << ReplyState::Valid << Verdict::Valid;
    QTest::newRow("6 other value") << single << crc("020601680003") << ReplyState::Invalid << Verdict::WrongEcho;
    QTest::newRow("nothing") << read1 << QByteArray() << ReplyState::Incomplete << Verdict::NoReply;
    QTest::newRow("exception too long") << read1 << crc("01830200") << ReplyState::Invalid << Verdict::WrongLength;
    QTest::newRow("6 from another device")
        << single << crc("010601680002") << ReplyState::Invalid << Verdict::WrongAddress;
}

void TestFrame::judge()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(ReplyState, state);
    QFETCH(Verdict, verdict);
    QCOMPARE(Frame::judgeReply(request, reply), state);
    QCOMPARE(Frame::verdictOf(request, reply), verdict);
}

void TestFrame::exceptionNames_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("01 83 01") << QByteArray::fromHex("018301") << 1 << "Illegal function";
    QTest::newRow("01 83 02") << QByteArray::fromHex("018302") << 2 << "Illegal data address";
    QTest::newRow("01 83 03") << QByteArray::fromHex("018303") << 3 << "Illegal data value";
    QTest::newRow("01 83 04") << QByteArray::fromHex("018304") << 4 << "Server device failure";
    QTest::newRow("01 83 06") << QByteArray::fromHex("018306") << 6 << "Server device busy";
    QTest::newRow("01 83 0B") << QByteArray::fromHex("01830B") << 11 << "Gateway target device failed to respond";
    QTest::newRow("01 83 63") << QByteArray::fromHex("018363") << 0x63 << "Unknown exception";
}

void TestFrame::exceptionNames()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(QString, name);
    Frame::appendCrc(reply);
    const QByteArray request = Frame::readRequest(1, 350, 1);
    QCOMPARE(int(Frame::exceptionCode(request, reply)), code);
    QCOMPARE(Frame::exceptionName(quint8(code)), name);
    // A normal reply carries no exception code.
    QCOMPARE(int(Frame::exceptionCode(request, QByteArray::fromHex("01030200057847"))), 0);
}

QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
