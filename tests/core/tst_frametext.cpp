// Frames as the line monitor and the frame log show them: the access code never in the text.
#include "line/frame.h"
#include "line/frametext.h"
#include "line/mbap.h"
#include "model/constant.h"

#include <QtTest>

Q_DECLARE_METATYPE(Frame::Verdict)

namespace {

QByteArray withCrc(const char *hex)
{
    QByteArray frame = QByteArray::fromHex(hex);
    Frame::appendCrc(frame);
    return frame;
}

} // namespace

class TestFrameText : public QObject
{
    Q_OBJECT

private slots:
    void hex_data();
    void hex();
    void request_data();
    void request();
    void reply_data();
    void reply();
    void mbapHeaderDecoded_data();
    void mbapHeaderDecoded();
};

void TestFrameText::hex_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("text");
    QTest::newRow("01 03 01 5E 00 01 E4 24") << QByteArray::fromHex("0103015E0001E424") << "01 03 01 5E 00 01 E4 24";
    QTest::newRow("unlock with 0xBEEF") << Frame::writeMultipleRequest(1, Constant::mainFunction,
                                                                       {Constant::unlockCommand, 0xBEEF})
                                        << "01 10 03 00 00 02 04 01 01 XX XX XX XX";
    QTest::newRow("unlock at id 247") << Frame::writeMultipleRequest(247, Constant::mainFunction,
                                                                     {Constant::unlockCommand, 0})
                                      << "F7 10 03 00 00 02 04 01 01 XX XX XX XX";
    // The other commands carry no secret.
    const QByteArray take = Frame::writeMultipleRequest(1, Constant::mainFunction, {Constant::modbusConnectCommand, 1});
    QTest::newRow("0x0501") << take << QString::fromLatin1(take.toHex(' ').toUpper());
    const QByteArray elsewhere =
        Frame::writeMultipleRequest(1, Constant::address485, {Constant::unlockCommand, 0xBEEF});
    QTest::newRow("the same words elsewhere") << elsewhere << QString::fromLatin1(elsewhere.toHex(' ').toUpper());
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestFrameText::hex()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, text);
    QCOMPARE(FrameText::hex(frame), text);
}

void TestFrameText::request_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("text");
    QTest::newRow("01 03 04 00 00 12") << Frame::floatReadRequest(1, Constant::tempFloat, 9)
                                       << "Read 1024 tempFloat, 18 words";
    QTest::newRow("01 03 01 5E 00 01") << Frame::readRequest(1, Constant::prodType, 1) << "Read 350 prodType, 1 word";
    QTest::newRow("unnamed register") << Frame::readRequest(1, 1030, 2) << "Read 1030, 2 words";
    QTest::newRow("01 06 01 68 00 02") << Frame::writeSingleRequest(1, Constant::displayMode, 2)
                                       << "Write 360 displayMode = 2";
    QTest::newRow("unlock") << Frame::writeMultipleRequest(1, Constant::mainFunction, {Constant::unlockCommand, 0xBEEF})
                            << "Write 768 mainFunction, 2 words: 0101 XXXX";
    QTest::newRow("0x0501") << Frame::writeMultipleRequest(1, Constant::mainFunction,
                                                           {Constant::modbusConnectCommand, 1})
                            << "Write 768 mainFunction, 2 words: 0501 0001";
    QTest::newRow("ten words") << Frame::writeMultipleRequest(1, Constant::outRefPWM_2nd,
                                                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                               << "Write 150 outRefPWM_2nd, 10 words: 0001 0002 0003 0004 0005 0006 0007 0008 ...";
    QTest::newRow("function 4") << withCrc("010400000001") << "Function 4";
    QTest::newRow("two bytes") << QByteArray::fromHex("0103") << "Function 3";
}

void TestFrameText::request()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, text);
    QCOMPARE(FrameText::request(request), text);
}

void TestFrameText::reply_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    const QByteArray prodType = Frame::readRequest(1, Constant::prodType, 1);
    QTest::newRow("01 03 02 00 05") << prodType << withCrc("0103020005") << "1 word: 0005";
    QTest::newRow("01 83 02") << prodType << withCrc("018302") << "Exception 2: Illegal data address";
    QTest::newRow("01 83 04") << prodType << withCrc("018304") << "Exception 4: Server device failure";
    QTest::newRow("wrong CRC") << prodType << QByteArray::fromHex("01030200057848") << QString();
    const QByteArray display = Frame::writeSingleRequest(1, Constant::displayMode, 2);
    QTest::newRow("echo") << display << display << "Written";
}

void TestFrameText::reply()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QCOMPARE(FrameText::reply(request, reply, Frame::verdictOf(request, reply)), text);
}

void TestFrameText::mbapHeaderDecoded_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Frame::Verdict>("verdict");
    QTest::addColumn<QString>("requestHex");
    QTest::addColumn<QString>("requestText");
    QTest::addColumn<QString>("replyHex");
    QTest::addColumn<QString>("replyText");
    const QByteArray prodType = Mbap::fromRtu(1, Frame::readRequest(1, Constant::prodType, 1));
    QTest::newRow("00 01 00 00 00 06 01 03 01 5E 00 01")
        << prodType << QByteArray::fromHex("00010000000501030200FF") << Frame::Verdict::Valid
        << "00 01 00 00 00 06 01 03 01 5E 00 01"
        << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
        << "00 01 00 00 00 05 01 03 02 00 FF"
        << "TID 1, protocol 0, length 5, unit 1: 1 word: 00FF";
    const QByteArray unlock =
        Mbap::fromRtu(258, Frame::writeMultipleRequest(7, Constant::mainFunction, {Constant::unlockCommand, 0xBEEF}));
    QTest::newRow("unlock") << unlock << QByteArray() << Frame::Verdict::NoReply
                            << "01 02 00 00 00 0B 07 10 03 00 00 02 04 01 01 XX XX"
                            << "TID 258, protocol 0, length 11, unit 7: Write 768 mainFunction, 2 words: 0101 XXXX"
                            << QString() << QString();
    QTest::newRow("exception 11")
        << prodType << QByteArray::fromHex("00010000000301830B") << Frame::Verdict::GatewayTargetFailed
        << "00 01 00 00 00 06 01 03 01 5E 00 01"
        << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
        << "00 01 00 00 00 03 01 83 0B"
        << "TID 1, protocol 0, length 3, unit 1: Exception 11: Gateway target device failed to "
           "respond";
    QTest::newRow("exception 10") << prodType << QByteArray::fromHex("00010000000301830A")
                                  << Frame::Verdict::GatewayPathUnavailable << "00 01 00 00 00 06 01 03 01 5E 00 01"
                                  << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
                                  << "00 01 00 00 00 03 01 83 0A"
                                  << "TID 1, protocol 0, length 3, unit 1: Exception 10: Gateway path unavailable";
    QTest::newRow("wrong unit, refused") << prodType << QByteArray::fromHex("00010000000502030200FF")
                                         << Frame::Verdict::WrongUnit << "00 01 00 00 00 06 01 03 01 5E 00 01"
                                         << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
                                         << "00 01 00 00 00 05 02 03 02 00 FF"
                                         << "TID 1, protocol 0, length 5, unit 2";
    QTest::newRow("two ADUs") << prodType << QByteArray::fromHex("00010000000501030200FF0001")
                              << Frame::Verdict::WrongLength << "00 01 00 00 00 06 01 03 01 5E 00 01"
                              << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
                              << "00 01 00 00 00 05 01 03 02 00 FF 00 01"
                              << "TID 1, protocol 0, length 5, unit 1";
    QTest::newRow("no whole ADU") << prodType << QByteArray::fromHex("000100000009010302") << Frame::Verdict::Incomplete
                                  << "00 01 00 00 00 06 01 03 01 5E 00 01"
                                  << "TID 1, protocol 0, length 6, unit 1: Read 350 prodType, 1 word"
                                  << "00 01 00 00 00 09 01 03 02" << QString();
}

void TestFrameText::mbapHeaderDecoded()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(Frame::Verdict, verdict);
    QFETCH(QString, requestHex);
    QFETCH(QString, requestText);
    QFETCH(QString, replyHex);
    QFETCH(QString, replyText);
    QCOMPARE(FrameText::hex(request, Framing::Mbap), requestHex);
    QCOMPARE(FrameText::request(request, Framing::Mbap), requestText);
    QCOMPARE(FrameText::hex(reply, Framing::Mbap), replyHex);
    QCOMPARE(FrameText::reply(request, reply, verdict, Framing::Mbap), replyText);
}

QTEST_APPLESS_MAIN(TestFrameText)
#include "tst_frametext.moc"
