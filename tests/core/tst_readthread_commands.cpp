// The polling worker's page reads and write commands: the requests on the line and the
// signals they end in. The poll is suspended, so the line carries only these.

#include "line/frame.h"
#include "model/constant.h"
#include "workerrig.h"

#include <QtTest>

using Values::WordOrder;

namespace {

QByteArray readWords(int reg, int count)
{
    return Frame::readRequest(1, reg, count);
}

QByteArray readFloats(int reg, int count)
{
    return Frame::floatReadRequest(1, reg, count);
}

QByteArray writeWord(int reg, quint16 value)
{
    return Frame::writeSingleRequest(1, reg, value);
}

QByteArray writeBlock(int reg, const QVector<quint16> &words)
{
    return Frame::writeMultipleRequest(1, reg, words);
}

// A product's registers as the page reads find them.
void fillSettings(RegisterPeer &device)
{
    device.setWords(Constant::ch1_phyQuantity, {2});
    device.setWords(Constant::ch2_phyQuantity, {1});
    device.setWords(Constant::displayMode, {1});
    device.setWords(Constant::phyUnit, {0});
    device.setWords(Constant::tempOffsetReal, {150, 0, 0, 230});
    device.setWords(Constant::address485, {7, 2, 3});
    device.setWords(Constant::quantity, {1, 0});
    device.setWords(Constant::delay, {30, 1});
    device.setFloats(Constant::setpoint, {60.0f, 2.0f}, WordOrder::CDAB);
    device.setWords(Constant::ch1_upperOutRange, {5, 0});
    device.setWords(Constant::ch2_upperOutRange, {10, 0});
    device.setFloats(Constant::ch1_upperMeasRange, {100.0f, 0.0f}, WordOrder::CDAB);
    device.setFloats(Constant::ch2_upperMeasRange, {50.0f, -20.0f}, WordOrder::CDAB);
    device.setWords(Constant::out3Type, {3});
    device.setWords(Constant::ch1_responseLevel, {2});
    device.setWords(Constant::out1Value, {4000});
    device.setWords(Constant::out1RefValue_2nd, {8000, 12000, 16000, 20000});
    device.setWords(Constant::out2Value, {4100});
    device.setWords(Constant::out2RefValue_2nd, {8100, 12100, 16100, 20100});
    device.setWords(Constant::out1PWM, {812});
    device.setWords(Constant::outRefPWM_2nd, {1600, 2400, 3200, 4000});
}

const QString endMark = "writeSignal(Filter, true)";
const QByteArray endMarkRequest = Frame::writeSingleRequest(1, Constant::ch1_responseLevel, 0);

} // namespace

class TestReadCommands : public QObject
{
    Q_OBJECT

private slots:
    void pageReads_data();
    void pageReads();
    void writeCommands_data();
    void writeCommands();
};

void TestReadCommands::pageReads_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<bool>("analog");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("printed");
    const int none = -1;
    const QList<QByteArray> page2Head{readWords(Constant::displayMode, 1), readWords(Constant::phyUnit, 1),
                                      readWords(Constant::tempOffsetReal, 4)};
    const QList<QByteArray> page2Alarm{readWords(Constant::quantity, 2), readWords(Constant::delay, 2),
                                       readFloats(Constant::setpoint, 2)};
    const QByteArray page2Modbus = readWords(Constant::address485, 3);
    const QList<QByteArray> page3Codes{readWords(Constant::ch1_phyQuantity, 1),
                                       readWords(Constant::ch2_phyQuantity, 1)};
    const QList<QByteArray> page3Tail{readWords(Constant::out3Type, 1), readWords(Constant::ch1_responseLevel, 1)};

    QTest::newRow("1") << 1 << true << true << true << none << page3Codes << "measSignal(2, 1)" << QStringList();
    QTest::newRow("2, Modbus and alarm") << 2 << true << true << true << none
                                         << page2Head + QList<QByteArray>{page2Modbus} + page2Alarm
                                         << "configSignal(1 0 -1.5 2.3; 7 2 3; 1 0 30 1 60 2)" << QStringList();
    QTest::newRow("2, alarm without Modbus") << 2 << false << true << true << none << page2Head + page2Alarm
                                             << "configSignal(1 0 -1.5 2.3; none; 1 0 30 1 60 2)" << QStringList();
    QTest::newRow("2, Modbus only") << 2 << true << false << true << none << page2Head + QList<QByteArray>{page2Modbus}
                                    << "configSignal(1 0 -1.5 2.3; 7 2 3; none)" << QStringList();
    QTest::newRow("2, neither") << 2 << false << false << true << none << page2Head
                                << "configSignal(1 0 -1.5 2.3; none; none)" << QStringList();
    QTest::newRow("2, setpoint refused is unread")
        << 2 << true << true << true << int(Constant::setpoint)
        << page2Head + QList<QByteArray>{page2Modbus} + page2Alarm
        << "configSignal(1 0 -1.5 2.3; 7 2 3; 1 0 30 1 unread unread)" << QStringList{"readFloat Error"};
    QTest::newRow("2, unit refused emits nothing")
        << 2 << true << true << true << int(Constant::phyUnit) << page2Head.mid(0, 2) << ""
        << QStringList{"Error from close function"};
    QTest::newRow("3, analog outputs") << 3 << true << true << true << none
                                       << page3Codes +
                                              QList<QByteArray>{readWords(Constant::ch1_upperOutRange, 2),
                                                                readWords(Constant::ch2_upperOutRange, 2),
                                                                readFloats(Constant::ch1_upperMeasRange, 2),
                                                                readFloats(Constant::ch2_upperMeasRange, 2)} +
                                              page3Tail
                                       << "displaySignal(2 1; 5 0 100 0; 10 0 50 -20; 3 2)" << QStringList();
    QTest::newRow("3, RS-485 only") << 3 << true << true << false << none << page3Codes + page3Tail
                                    << "displaySignal(2 1; none; none; 3 2)" << QStringList();
    QTest::newRow("3, line 3 code refused emits nothing")
        << 3 << true << true << false << int(Constant::out3Type) << page3Codes + page3Tail.mid(0, 1) << ""
        << QStringList{"Error from close function"};
    QTest::newRow("5") << 5 << true << true << true << none
                       << QList<QByteArray>{readWords(Constant::out1Value, 1), readWords(Constant::out1RefValue_2nd, 4),
                                            readWords(Constant::out2Value, 1), readWords(Constant::out2RefValue_2nd, 4),
                                            readWords(Constant::out1PWM, 1),   readWords(Constant::outRefPWM_2nd, 4)}
                       << "analogSignal(4000 8000 12000 16000 20000; 4100 8100 12100 16100 20100; "
                          "812 1600 2400 3200 4000)"
                       << QStringList();
    QTest::newRow("4 sends nothing") << 4 << true << true << true << none << QList<QByteArray>() << "" << QStringList();
}

void TestReadCommands::pageReads()
{
    QFETCH(int, page);
    QFETCH(bool, modbus);
    QFETCH(bool, alarm);
    QFETCH(bool, analog);
    QFETCH(int, refused);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, signal);
    QFETCH(QStringList, printed);
    StdoutCapture output;
    RegisterPeer line;
    WorkerRig rig;
    fillSettings(line);
    line.refuse(refused);
    rig.worker.readStart(false);
    rig.worker.setPage(page);
    // The write command follows the page read in the same pass, so its result marks the end.
    rig.worker.setWriteCommand(Constant::filterApply, {0});
    rig.start(fastLine(line), Constant::normalMode, Constant::prodVolt, modbus, alarm, analog);
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.contains(endMark), 5000);
    rig.stop();
    QCOMPARE(rig.events, (signal.isEmpty() ? QStringList{endMark} : QStringList{signal, endMark}));
    QCOMPARE(line.requests(), requests + QList<QByteArray>{endMarkRequest});
    QCOMPARE(output.diagnostics(), printed);
}

void TestReadCommands::writeCommands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("analog");
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<double>>("data");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("silent");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("result");
    const int none = -1;
    const int volt = Constant::prodVolt;
    const int humidity = Constant::pordM47OnlyRelHumVolt;
    const QList<QByteArray> nothing;
    const QByteArray modbusSettings = writeBlock(Constant::address485, {7, 2, 3});
    const QByteArray takeSettings = writeBlock(Constant::mainFunction, {0x0501, 1});
    const QByteArray alarmQuantity = writeBlock(Constant::quantity, {1, 0});
    const QList<QByteArray> out1Volt{writeWord(Constant::ch1_phyQuantity, 0),
                                     writeBlock(Constant::ch1_upperOutRange, {5, 0}),
                                     writeBlock(Constant::ch1_upperMeasRange, {0x0000, 0x42C8, 0x0000, 0x0000})};

    QTest::newRow("1 display mode") << volt << true << 1 << QList<double>{2} << none << none
                                    << QList<QByteArray>{writeWord(Constant::displayMode, 2)}
                                    << "writeSignal(Display Mode, true)";
    QTest::newRow("1 without selection sends nothing")
        << volt << true << 1 << QList<double>{-1} << none << none << nothing << "writeSignal(Display Mode, false)";
    QTest::newRow("1 without data sends nothing")
        << volt << true << 1 << QList<double>() << none << none << nothing << "writeSignal(Display Mode, false)";
    QTest::newRow("2 refused") << volt << true << 2 << QList<double>{1} << int(Constant::phyUnit) << none
                               << QList<QByteArray>{writeWord(Constant::phyUnit, 1)} << "writeSignal(Unit, false)";
    QTest::newRow("2 unanswered") << volt << true << 2 << QList<double>{1} << none << int(Constant::phyUnit)
                                  << QList<QByteArray>{writeWord(Constant::phyUnit, 1)} << "writeSignal(Unit, false)";
    QTest::newRow("3 offset -1.5 is 150, 0")
        << volt << true << 3 << QList<double>{-1.5} << none << none
        << QList<QByteArray>{writeBlock(Constant::tempOffsetReal, {150, 0})} << "writeSignal(Temperature Offset, true)";
    QTest::newRow("3 offset 2.3 is 0, 230")
        << volt << true << 3 << QList<double>{2.3} << none << none
        << QList<QByteArray>{writeBlock(Constant::tempOffsetReal, {0, 230})} << "writeSignal(Temperature Offset, true)";
    QTest::newRow("3 offset 655.36 sends nothing") << volt << true << 3 << QList<double>{655.36} << none << none
                                                   << nothing << "writeSignal(Temperature Offset, false)";
    QTest::newRow("3 refused") << volt << true << 3 << QList<double>{1.0} << int(Constant::tempOffsetReal) << none
                               << QList<QByteArray>{writeBlock(Constant::tempOffsetReal, {0, 100})}
                               << "writeSignal(Temperature Offset, false)";
    QTest::newRow("4 offset 0 is 0, 0") << volt << true << 4 << QList<double>{0.0} << none << none
                                        << QList<QByteArray>{writeBlock(Constant::rhOffsetReal, {0, 0})}
                                        << "writeSignal(Relative Humidity Offset, true)";
    QTest::newRow("5 settings, then the command word")
        << volt << true << 5 << QList<double>{7, 2, 3} << none << none
        << QList<QByteArray>{modbusSettings, takeSettings} << "writeSignal(Modbus connect, true)";
    QTest::newRow("5 command word unanswered")
        << volt << true << 5 << QList<double>{7, 2, 3} << none << int(Constant::mainFunction)
        << QList<QByteArray>{modbusSettings, takeSettings} << "writeSignal(Modbus connect, true)";
    QTest::newRow("5 settings refused") << volt << true << 5 << QList<double>{7, 2, 3} << int(Constant::address485)
                                        << none << QList<QByteArray>{modbusSettings}
                                        << "writeSignal(Modbus connect, false)";
    QTest::newRow("5 address 70000 sends nothing") << volt << true << 5 << QList<double>{70000, 2, 3} << none << none
                                                   << nothing << "writeSignal(Modbus connect, false)";
    QTest::newRow("6 alarm") << volt << true << 6 << QList<double>{1, 0, 30, 2, 10, 1} << none << none
                             << QList<QByteArray>{alarmQuantity,
                                                  writeBlock(Constant::setpoint, {0x0000, 0x41F0, 0x0000, 0x4000}),
                                                  writeBlock(Constant::delay, {10, 1})}
                             << "writeSignal(Alarm, true)";
    QTest::newRow("6 first block refused")
        << volt << true << 6 << QList<double>{1, 0, 30, 2, 10, 1} << int(Constant::quantity) << none
        << QList<QByteArray>{alarmQuantity} << "writeSignal(Alarm, false)";
    QTest::newRow("6 setpoint unanswered ends the chain")
        << volt << true << 6 << QList<double>{1, 0, 30, 2, 10, 1} << none << int(Constant::setpoint)
        << QList<QByteArray>{alarmQuantity, writeBlock(Constant::setpoint, {0x0000, 0x41F0, 0x0000, 0x4000})}
        << "writeSignal(Alarm, false)";
    QTest::newRow("6 humidity-only entry is code 1")
        << humidity << true << 6 << QList<double>{0, 0, 30, 2, 10, 1} << none << none
        << QList<QByteArray>{alarmQuantity, writeBlock(Constant::setpoint, {0x0000, 0x41F0, 0x0000, 0x4000}),
                             writeBlock(Constant::delay, {10, 1})}
        << "writeSignal(Alarm, true)";
    QTest::newRow("7 voltage, range 1") << volt << true << 7 << QList<double>{0, 1, 100, 0} << none << none << out1Volt
                                        << "writeSignal(Output1, true)";
    QTest::newRow("7 current is 20, 0 whatever the range")
        << int(Constant::prodCurr) << true << 7 << QList<double>{0, 2, 100, 0} << none << none
        << QList<QByteArray>{out1Volt.at(0), writeBlock(Constant::ch1_upperOutRange, {20, 0}), out1Volt.at(2)}
        << "writeSignal(Output1, true)";
    QTest::newRow("7 RS-485 only writes the quantity")
        << int(Constant::prodRs485) << false << 7 << QList<double>{1, -1, 0, 0} << none << none
        << QList<QByteArray>{writeWord(Constant::ch1_phyQuantity, 1)} << "writeSignal(Output1, true)";
    QTest::newRow("7 scale refused") << volt << true << 7 << QList<double>{0, 1, 100, 0}
                                     << int(Constant::ch1_upperMeasRange) << none << out1Volt
                                     << "writeSignal(Output1, false)";
    QTest::newRow("7 range 3 sends nothing")
        << volt << true << 7 << QList<double>{0, 3, 100, 0} << none << none << nothing << "writeSignal(Output1, false)";
    QTest::newRow("8 output 2") << volt << true << 8 << QList<double>{1, 2, 50, -20} << none << none
                                << QList<QByteArray>{writeWord(Constant::ch2_phyQuantity, 1),
                                                     writeBlock(Constant::ch2_upperOutRange, {10, 0}),
                                                     writeBlock(Constant::ch2_upperMeasRange,
                                                                {0x0000, 0x4248, 0x0000, 0xC1A0})}
                                << "writeSignal(Output2, true)";
    QTest::newRow("9 humidity-only entry is code 1")
        << humidity << true << 9 << QList<double>{0} << none << none
        << QList<QByteArray>{writeWord(Constant::out3Type, 1)} << "writeSignal(Output3, true)";
    QTest::newRow("9 humidity-only has no second entry")
        << humidity << true << 9 << QList<double>{1} << none << none << nothing << "writeSignal(Output3, false)";
    QTest::newRow("10 filter heavy") << volt << true << 10 << QList<double>{3} << none << none
                                     << QList<QByteArray>{writeWord(Constant::ch1_responseLevel, 3)}
                                     << "writeSignal(Filter, true)";
    QTest::newRow("11 sends only the command word")
        << volt << true << 11 << QList<double>{1, 2, 3} << none << none
        << QList<QByteArray>{writeBlock(Constant::mainFunction, {0x0201, 1})}
        << "writeSignal(Enter Analog Calib, true)";
    QTest::newRow("12 is no command") << volt << true << 12 << QList<double>{1} << none << none << nothing << "";
}

void TestReadCommands::writeCommands()
{
    QFETCH(int, type);
    QFETCH(bool, analog);
    QFETCH(int, command);
    QFETCH(QList<double>, data);
    QFETCH(int, refused);
    QFETCH(int, silent);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, result);
    RegisterPeer line;
    WorkerRig rig;
    line.refuse(refused);
    line.silence(silent);
    rig.worker.readStart(false);
    rig.worker.setWriteCommand(command, data);
    rig.start(fastLine(line), Constant::normalMode, type, true, true, analog);
    if (result.isEmpty()) {
        // Nothing to wait for: give the worker a few passes to carry the command out.
        QTest::qWait(200);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!rig.events.isEmpty(), 5000);
    }
    rig.stop();
    QCOMPARE(rig.events, (result.isEmpty() ? QStringList() : QStringList{result}));
    QCOMPARE(line.requests(), requests);
}

QTEST_GUILESS_MAIN(TestReadCommands)
#include "tst_readthread_commands.moc"
