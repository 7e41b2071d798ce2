#include "connectrig.h"
#include "factorysettings.h"
#include "line/frame.h"
#include "line/lineoptions.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quiet.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

using namespace ConnectRig;

Q_DECLARE_METATYPE(DeviceConfig)

// The connection sequence on the wire, against a device played from a register map: the
// requests in their order, a read that gets no reply at any point, and register contents
// beyond the product tables.
class TestConnectWire : public QObject
{
    Q_OBJECT

private slots:
    void requestsInOrder_data();
    void requestsInOrder();
    void unansweredRequest_data();
    void unansweredRequest();
    void valuesBeyondTables_data();
    void valuesBeyondTables();
    void deviceTextsShowAsPlainText_data();
    void deviceTextsShowAsPlainText();
    void calibrationDate_data();
    void calibrationDate();
    void pollingStopsOnDisconnectAndConnect();
};

namespace {

QByteArray unlock()
{
    return Frame::writeMultipleRequest(1, Constant::mainFunction, {0x0101, AccessCode::defaultCode});
}

QByteArray words(int reg, int count)
{
    return Frame::readRequest(1, reg, count);
}

QByteArray twoFloats(int reg)
{
    return Frame::floatReadRequest(1, reg, 2);
}

// The largest sequence: alarm, sensor memory, Modbus settings and analog outputs.
QList<QByteArray> largestSequence()
{
    using C = Constant;
    return {unlock(),
            words(C::prodType, 1),
            words(C::relayFunction, 1),
            words(C::switchState, 1),
            words(C::prodMode, 1),
            words(C::eepromExist, 1),
            words(C::eepromPoint, 1),
            words(C::eepromAbility, 1),
            words(C::eepromNo, 8),
            words(C::ch1_phyQuantity, 1),
            words(C::ch2_phyQuantity, 1),
            words(C::displayMode, 1),
            words(C::phyUnit, 1),
            words(C::tempOffsetReal, 4),
            words(C::address485, 3),
            words(C::quantity, 2),
            words(C::delay, 2),
            twoFloats(C::setpoint),
            words(C::ch1_upperOutRange, 2),
            words(C::ch2_upperOutRange, 2),
            twoFloats(C::ch1_upperMeasRange),
            twoFloats(C::ch2_upperMeasRange),
            words(C::out3Type, 1),
            words(C::ch1_responseLevel, 1),
            words(C::modelName, 8),
            words(C::firmwareVersion, 8),
            words(C::serialNo, 8),
            words(C::eepromCalibYear, 2)};
}

QStringList hex(const QList<QByteArray> &frames)
{
    QStringList list;
    for (const QByteArray &frame : frames)
        list << frame.toHex(' ');
    return list;
}

QList<int> shownLabels(const Main &window)
{
    QList<int> shown;
    for (int n = 1; n <= 9; ++n)
        if (!child<QLabel>(&window, qPrintable(QString("labelMeasureValue_%1").arg(n)))->isHidden())
            shown << n;
    return shown;
}

} // namespace

void TestConnectWire::requestsInOrder_data()
{
    using C = Constant;
    QTest::addColumn<DeviceConfig>("config");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QByteArray>("poll");

    QTest::newRow("alarm, EEPROM, Modbus, analog")
        << device(C::prodM47Curr, 2) << largestSequence() << Frame::floatReadRequest(1, C::tempFloat, 9);
    QTest::newRow("RS-485 only, nothing else") << device(C::prodRs485, 0, false, false)
                                               << QList<QByteArray>{unlock(),
                                                                    words(C::prodType, 1),
                                                                    words(C::relayFunction, 1),
                                                                    words(C::switchState, 1),
                                                                    words(C::prodMode, 1),
                                                                    words(C::eepromExist, 1),
                                                                    words(C::ch1_phyQuantity, 1),
                                                                    words(C::ch2_phyQuantity, 1),
                                                                    words(C::displayMode, 1),
                                                                    words(C::phyUnit, 1),
                                                                    words(C::tempOffsetReal, 4),
                                                                    words(C::address485, 3),
                                                                    words(C::out3Type, 1),
                                                                    words(C::ch1_responseLevel, 1),
                                                                    words(C::modelName, 8),
                                                                    words(C::firmwareVersion, 8),
                                                                    words(C::serialNo, 8),
                                                                    words(C::yearCalibration, 2)}
                                               << Frame::floatReadRequest(1, C::tempFloat, 2);
    QTest::newRow("alarm without Modbus") << device(C::prodVolt, 1, true, false)
                                          << QList<QByteArray>{unlock(),
                                                               words(C::prodType, 1),
                                                               words(C::relayFunction, 1),
                                                               words(C::switchState, 1),
                                                               words(C::prodMode, 1),
                                                               words(C::eepromExist, 1),
                                                               words(C::ch1_phyQuantity, 1),
                                                               words(C::ch2_phyQuantity, 1),
                                                               words(C::displayMode, 1),
                                                               words(C::phyUnit, 1),
                                                               words(C::tempOffsetReal, 4),
                                                               words(C::quantity, 2),
                                                               words(C::delay, 2),
                                                               twoFloats(C::setpoint),
                                                               words(C::ch1_upperOutRange, 2),
                                                               words(C::ch2_upperOutRange, 2),
                                                               twoFloats(C::ch1_upperMeasRange),
                                                               twoFloats(C::ch2_upperMeasRange),
                                                               words(C::out3Type, 1),
                                                               words(C::ch1_responseLevel, 1),
                                                               words(C::modelName, 8),
                                                               words(C::firmwareVersion, 8),
                                                               words(C::serialNo, 8),
                                                               words(C::yearCalibration, 2)}
                                          << Frame::floatReadRequest(1, C::tempFloat, 3);
}

void TestConnectWire::requestsInOrder()
{
    QFETCH(DeviceConfig, config);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QByteArray, poll);

    RegisterPeer peer(1, factoryRegisters(config));
    auto window = ConnectRig::window();
    window->connect(lineOf(peer.port(), 1));

    QVERIFY(window->isConnected());
    QCOMPARE(hex(peer.requests().mid(0, requests.size())), hex(requests));
    // Then the worker polls the device in the product's mode.
    QTRY_VERIFY(peer.requests().size() > requests.size());
    QCOMPARE(peer.requests().at(requests.size()).toHex(' '), poll.toHex(' '));
}

void TestConnectWire::unansweredRequest_data()
{
    QTest::addColumn<int>("silentAt");
    QTest::addColumn<int>("silentFor"); // requests without a reply from silentAt on

    // Through the line's retries: the request fails, not just one try of it.
    const int retries = 1 + LineOptions::defaultRetries;
    for (int n = 1; n <= largestSequence().size(); ++n)
        QTest::addRow("request %d", n) << n << retries;
    // Gone for good once it took the unlock: the sequence asks for the stale time, then ends.
    QTest::newRow("silent after the unlock") << 2 << 1000000;
}

void TestConnectWire::unansweredRequest()
{
    QFETCH(int, silentAt);
    QFETCH(int, silentFor);

    RegisterPeer peer(1, factoryRegisters(device(Constant::prodM47Curr, 2)));
    peer.silenceRequests(silentAt, silentFor);
    auto window = ConnectRig::window();
    window->connect(lineOf(peer.port(), 1));

    // A device that answered goes on being asked until the stale time has passed without a
    // valid reply, as a poll would: a request lost after its retries is sent again, and every
    // value is read. Nothing has answered a silent unlock.
    const bool connects = silentAt > 1 && silentFor <= 1 + LineOptions::defaultRetries;
    QCOMPARE(window->isConnected(), connects);
    if (connects) {
        const DeviceModel &device = window->deviceModel();
        QVERIFY(device.configuration.alarm->setpoint || device.configuration.alarm->hysteresis);
        QVERIFY(device.display.out1->highScale || device.display.out1->lowScale);
        QVERIFY(device.display.out2->highScale || device.display.out2->lowScale);
        QVERIFY(window->windowTitle().endsWith('*'));
        return;
    }
    // Only a silent unlock is a line where nothing answered.
    QCOMPARE(window->statusBar()->currentMessage().startsWith("Device can't connect: nothing answered: check the ID"),
             silentAt == 1);
    QVERIFY(window->statusBar()->currentMessage().startsWith("Device can't connect"));
    QCOMPARE(window->windowTitle(), QString("RUVI_3.0.1"));
    // The sequence ends at the read that failed, before the pages show anything of the device.
    QCOMPARE(child<QComboBox>(window.get(), "comBoxPhyOut1")->count(), 0);
    // Nothing is asked after the failed request, and no polling starts.
    const int asked = peer.requests().size();
    QTest::qWait(150);
    QCOMPARE(peer.requests().size(), asked);
    if (silentAt == 1)
        QCOMPARE(asked, 1 + LineOptions::defaultRetries);
}

void TestConnectWire::valuesBeyondTables_data()
{
    using C = Constant;
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ability");
    QTest::addColumn<int>("ch1");
    QTest::addColumn<int>("ch2");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<int>("prodMode");
    QTest::addColumn<bool>("modbusShown");
    QTest::addColumn<bool>("analogEnabled");
    QTest::addColumn<QString>("sensorType");
    QTest::addColumn<QString>("legend1");
    QTest::addColumn<QString>("legend2");
    QTest::addColumn<int>("out1Index");

    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("type 20 as type 2") << 20 << 2 << 0 << 0 << 1 << all << 2 << true << false << "RH"
                                       << "OUT1 Temp (T)"
                                       << "OUT2 RelHum (RH)" << 0;
    QTest::newRow("mode 7 as mode 0") << int(C::prodM47Curr) << 7 << 0 << 0 << 1 << QList<int>{1, 2} << 0 << true
                                      << true << "RH"
                                      << "OUT1 Temp (T)"
                                      << "OUT2 RelHum (RH)" << 0;
    QTest::newRow("sensor ability 9") << int(C::prodM47Curr) << 2 << 9 << 0 << 1 << all << 2 << true << true
                                      << "Unknown"
                                      << "OUT1 Temp (T)"
                                      << "OUT2 RelHum (RH)" << 0;
    QTest::newRow("quantity codes 12 and 65535")
        << int(C::prodM47Curr) << 2 << 0 << 12 << 65535 << all << 2 << true << true << "RH"
        << "OUT1 ?"
        << "OUT2 ?" << -1;
    QTest::newRow("dew point codes 4 and 6")
        << int(C::prodMT62Curr) << 0 << 2 << 4 << 6 << QList<int>{1, 2, 3, 4, 5, 6} << 3 << true << true
        << QString::fromUtf8("Dew point : -40 ℃") << "OUT1 PPMv"
        << "OUT2 ?" << 4;
    QTest::newRow("humidity only, code 1")
        << int(C::prodM47OnlyRelHumCurr) << 2 << 0 << 1 << 1 << QList<int>{2} << 5 << true << true << "RH"
        << "OUT1 RelHum (RH)"
        << "OUT2 RelHum (RH)" << 0;
}

void TestConnectWire::valuesBeyondTables()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, ability);
    QFETCH(int, ch1);
    QFETCH(int, ch2);

    // The factory contents of the nearest product the tables know, with the words under test.
    RegisterMap map = factoryRegisters(device(type > 14 ? int(Constant::prodRs485) : type, qBound(0, mode, 2)));
    map.setWord(Constant::prodType, quint16(type));
    map.setWord(Constant::prodMode, quint16(mode));
    map.setWord(Constant::eepromAbility, quint16(ability));
    map.setWord(Constant::ch1_phyQuantity, quint16(ch1));
    map.setWord(Constant::ch2_phyQuantity, quint16(ch2));
    RegisterPeer peer(1, map);
    auto window = ConnectRig::window();
    window->connect(lineOf(peer.port(), 1));

    QVERIFY(window->isConnected());
    QTEST(shownLabels(*window), "labels");
    QTEST(window->deviceModel().product.prodMode, "prodMode");
    QTEST(!child<QWidget>(window.get(), "groupBoxModbus")->isHidden(), "modbusShown");
    QTEST(child<QWidget>(window.get(), "comBoxAnalogOut1")->isEnabled(), "analogEnabled");
    QTEST(child<QLabel>(window.get(), "label_DeviceInfo_SensorType")->text(), "sensorType");
    QTEST(child<QLabel>(window.get(), "labelChannel1")->text(), "legend1");
    QTEST(child<QLabel>(window.get(), "labelChannel2")->text(), "legend2");
    QTEST(child<QComboBox>(window.get(), "comBoxPhyOut1")->currentIndex(), "out1Index");
    if (type == Constant::prodM47OnlyRelHumCurr) {
        // The single entry stands for the device's code 1, in every quantity combo.
        QCOMPARE(child<QComboBox>(window.get(), "comBoxPhyOut2")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(window.get(), "comBoxPhyOut3")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(window.get(), "comBoxPhyQuantity")->currentIndex(), 0);
    }
}

void TestConnectWire::deviceTextsShowAsPlainText_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("text"); // as the device holds it
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");

    const QString replaced(QChar::ReplacementCharacter);
    QTest::newRow("rich-text firmware") << int(Constant::firmwareVersion) << "<h1>BIG</h1>"
                                        << "label_DeviceInfo_FirmwareVersion"
                                        << "<h1>BIG</h1>";
    QTest::newRow("image in the model name") << int(Constant::modelName) << "<img src=x>"
                                             << "label_DeviceInfo_ModelName"
                                             << "<img src=x>";
    QTest::newRow("control characters in the model name") << int(Constant::modelName) << "RUVI\nM47\tX\x01"
                                                          << "label_DeviceInfo_ModelName"
                                                          << "RUVI" + replaced + "M47" + replaced + "X" + replaced;
    QTest::newRow("line end in the serial number") << int(Constant::serialNo) << "SN\r\n42"
                                                   << "label_DeviceInfo_SerialNumber"
                                                   << "SN" + replaced + replaced + "42";
    QTest::newRow("sensor serial number") << int(Constant::eepromNo) << "<b>S1</b>\x7f"
                                          << "label_DeviceInfo_SensorSN"
                                          << "<b>S1</b>" + replaced;
}

void TestConnectWire::deviceTextsShowAsPlainText()
{
    QFETCH(int, reg);
    QFETCH(QString, text);
    QFETCH(QString, label);

    RegisterMap map = factoryRegisters(device(Constant::prodM47Curr, 2));
    map.setText(reg, text);
    RegisterPeer peer(1, map);
    auto window = ConnectRig::window();
    window->connect(lineOf(peer.port(), 1));
    QVERIFY(window->isConnected());
    const auto shown = child<QLabel>(window.get(), qPrintable(label));
    QTEST(shown->text(), "shown");
    QCOMPARE(shown->textFormat(), Qt::PlainText);
}

void TestConnectWire::calibrationDate_data()
{
    QTest::addColumn<quint16>("year");
    QTest::addColumn<quint16>("monthDay");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("2018/04/20") << quint16(2018) << quint16(0x0414) << "2018/04/20" << false;
    QTest::newRow("29 February of a leap year") << quint16(2024) << quint16(0x021D) << "2024/02/29" << false;
    QTest::newRow("month 13, day 32") << quint16(0) << quint16(0x0D20) << "0/13/32 (invalid)" << true;
    QTest::newRow("30 February") << quint16(2023) << quint16(0x021E) << "2023/02/30 (invalid)" << true;
    QTest::newRow("month 0") << quint16(2023) << quint16(0x0001) << "2023/00/01 (invalid)" << true;
    QTest::newRow("erased memory") << quint16(0xFFFF) << quint16(0xFFFF) << "65535/255/255 (invalid)" << true;
}

void TestConnectWire::calibrationDate()
{
    QFETCH(quint16, year);
    QFETCH(quint16, monthDay);
    QFETCH(bool, invalid);

    RegisterMap map = factoryRegisters(device(Constant::prodM47Curr, 2));
    map.setBlock(Constant::eepromCalibYear, {year, monthDay});
    RegisterPeer peer(1, map);
    auto window = ConnectRig::window();
    window->connect(lineOf(peer.port(), 1));
    QVERIFY(window->isConnected());
    const auto date = child<QLabel>(window.get(), "label_DeviceInfo_CalibDate");
    QTEST(date->text(), "shown");
    QCOMPARE(!date->toolTip().isEmpty(), invalid);
}

void TestConnectWire::pollingStopsOnDisconnectAndConnect()
{
    RegisterPeer peer(1, factoryRegisters(device(Constant::prodM47Curr, 2)));
    auto window = ConnectRig::window();
    // The second connection gives up the first one's record without asking.
    window->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    const auto pollsBegin = [&] {
        const int requests = peer.requests().size();
        window->connect(lineOf(peer.port(), 1));
        QVERIFY(window->isConnected());
        QTRY_VERIFY(peer.requests().size() > requests + int(largestSequence().size()));
    };

    // Once stopped, the worker may still have one request on its way to the peer.
    const auto requests = [&] { return int(peer.requests().size()); };
    pollsBegin();
    child<QAction>(window.get(), "MenuDisconnect")->trigger();
    int stoppedAt = requests();
    QVERIFY(Quiet::fallsFor(requests));
    QVERIFY(requests() <= stoppedAt + 1);

    pollsBegin();
    withModal([&] { child<QAction>(window.get(), "MenuConnect")->trigger(); },
              [&](QWidget *) { stoppedAt = requests(); });
    QVERIFY(Quiet::fallsFor(requests));
    QVERIFY(requests() <= stoppedAt + 1);
    QVERIFY(!window->isConnected());
}

QTEST_MAIN(TestConnectWire)
#include "tst_connect_wire.moc"
