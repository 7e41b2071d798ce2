// Frames as the line monitor and the frame log show them: the access code never in the text.
#include "line/frame.h"
#include "line/frametext.h"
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

QTEST_APPLESS_MAIN(TestFrameText)
#include "tst_frametext.moc"
