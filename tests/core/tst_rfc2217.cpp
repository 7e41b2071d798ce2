// A line over telnet with the COM port option, through Debian's real ser2net in front of the
// simulated line: the remote port takes each line setting given (the simulated devices answer
// only at their own baud rate), and the byte 0xFF, telnet's command byte, crosses both ways.
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "deviceconfig.h"
#include "model/constant.h"
#include "quicksim.h"
#include "ser2net.h"
#include "simulator.h"

#include <QtTest>

namespace {

using QuickSim::device;

// Baud rate and frame indexes: 9600, 19200, 38400; N81, E81.
ConnectInfo at(const QString &port, int baudIndex, int frameIndex)
{
    return ConnectInfo{1, port, baudIndex, frameIndex};
}

} // namespace

class TestRfc2217 : public QObject
{
    Q_OBJECT

private slots:
    void remotePortTakesEachSetting();
    void commandByteCrossesBothWays();

private:
    struct Served
    {
        std::unique_ptr<Simulator> simulator;
        Ser2net server;
        QString line;
    };
    static bool serve(Served &served, const QVector<DeviceConfig> &devices);
};

bool TestRfc2217::serve(Served &served, const QVector<DeviceConfig> &devices)
{
    served.simulator = std::make_unique<Simulator>(devices);
    QString error;
    if (!served.simulator->start(&error) || !served.server.start(served.simulator->portPath(), &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    served.line = QString("rfc2217://127.0.0.1:%1").arg(served.server.telnetPort());
    return true;
}

void TestRfc2217::remotePortTakesEachSetting()
{
    Served served;
    QVERIFY(serve(served, {device("id=1"), device("id=5,baud=19200,frame=E81"), device("id=12,baud=38400")}));
    SerialLine line;
    // The server starts its port at 9600 N81: device 5 answers only once the open has set 19200.
    QVERIFY2(line.open(at(served.line, 1, 2)), qPrintable(line.openFailure()));
    const RequestTimings timings = ConnectionSequence::defaultTimings();
    QVERIFY(line.requests(5, timings).word(Constant::prodType));
    QVERIFY(!line.requests(1, timings).word(Constant::prodType));
    // Each later setting, as a poller of several devices or a scan's passes take them.
    struct Step
    {
        int id, baudIndex, frameIndex;
    };
    for (const Step &step : {Step{1, 0, 0}, Step{12, 2, 0}, Step{5, 1, 2}, Step{1, 0, 0}}) {
        QVERIFY(line.setLine(at(served.line, step.baudIndex, step.frameIndex)));
        QVERIFY2(line.requests(step.id, timings).word(Constant::prodType), qPrintable(QString::number(step.id)));
    }
}

void TestRfc2217::commandByteCrossesBothWays()
{
    // 31.875 is 0x41FF0000; the read of prodType at ID 106 ends in the CRC EC FF.
    Served served;
    QVERIFY(serve(served, {device("id=106,reading=31.875")}));
    SerialLine line;
    QVERIFY2(line.open(at(served.line, 0, 0)), qPrintable(line.openFailure()));
    QVERIFY(Frame::readRequest(106, Constant::prodType, 1).contains('\xFF'));
    Requests requests = line.requests(106, ConnectionSequence::defaultTimings());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(requests.word(Constant::prodType));
        QCOMPARE(requests.floats(Constant::tempFloat, 1, Values::WordOrder::ABCD), QVector<float>{31.875f});
    }
}

QTEST_GUILESS_MAIN(TestRfc2217)
#include "tst_rfc2217.moc"
