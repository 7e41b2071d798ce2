// One profile for several transmitters of a polled line, against the simulated line and its
// frame log: the check names each device's differences, Apply writes only those (never the
// Modbus ID or line settings) between the poller's turns, reported to the poller's tap as its
// polls are, and a device that refuses a write is named while the devices after it still get
// theirs.
#include "framelog.h"
#include "line/frame.h"
#include "line/linetap.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "quicksim.h"
#include "settings/batchapply.h"
#include "simulator.h"
#include "workers/linebatch.h"
#include "workers/linepollthread.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <mutex>

namespace {

using QuickSim::device;

using Kind = BatchApply::Outcome::Kind;

constexpr int waitMs = 20000;
constexpr int alarmDelay = 7;

// The profile: Imperial units, an alarm delay, and a Modbus ID and baud rate that must stay.
Profile::Contents profile()
{
    QString error;
    const auto contents = Profile::parse(QString(R"({"format": "ruvi-profile", "version": 1,
        "settings": {"unit": "Imperial", "alarm_delay": %1, "modbus_id": 9, "baud": 4}})")
                                             .arg(alarmDelay)
                                             .toUtf8(),
                                         &error);
    if (!contents)
        qFatal("%s", qPrintable(error));
    return *contents;
}

// The requests reported to the tap, as the line monitor takes them.
struct TappedRequests : LineTap::Observer
{
    std::mutex mutex;
    QList<QByteArray> sent;
    void exchanged(const LineTap::Exchange &exchange) override
    {
        const std::lock_guard lock(mutex);
        sent << exchange.rtuRequest();
    }
};

// The writes among frames, by device and first register, the unlocks left out: the poller's
// connection sequences unlock too.
std::map<int, QList<int>> writesIn(const QList<QByteArray> &frames)
{
    std::map<int, QList<int>> writes;
    for (const QByteArray &bytes : frames) {
        if (bytes.size() < 4)
            continue;
        const int function = quint8(bytes.at(1));
        const int reg = (quint8(bytes.at(2)) << 8) | quint8(bytes.at(3));
        if ((function == Frame::writeSingle || function == Frame::writeMultiple) && reg != Constant::mainFunction)
            writes[quint8(bytes.at(0))] << reg;
    }
    return writes;
}

} // namespace

class TestLineBatch : public QObject
{
    Q_OBJECT

private slots:
    void appliesTheDifferencesToEachDevice();
};

void TestLineBatch::appliesTheDifferencesToEachDevice()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("frames.log");
    // Device 3 refuses a new unit; device 4 is on a line of its own.
    Simulator sim({device("id=1"), device("id=2"), device("id=3,fault=exception,fault_reg=86,fault_writes=1"),
                   device("id=4,baud=19200"), device("id=5")},
                  QuickSim::options(log));
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    const QVector<ConnectInfo> devices{{1, {}, 0, 0}, {2, {}, 0, 0}, {3, {}, 0, 0}, {4, {}, 1, 0}, {5, {}, 0, 0}};

    // Device 2 holds the profile already, device 4 its unit.
    {
        SettingsLine line(AccessCode::defaultCode);
        QVERIFY2(line.open({2, sim.portPath(), 0, 0}, &error), qPrintable(error));
        auto two = line.readDevice(&error);
        QVERIFY2(two, qPrintable(error));
        QCOMPARE(int(BatchApply::apply(line, profile()).kind), int(Kind::Applied));
        line.close();
        QVERIFY2(line.open({4, sim.portPath(), 1, 0}, &error), qPrintable(error));
        auto four = line.readDevice(&error);
        QVERIFY2(four, qPrintable(error));
        const SettingWrites::Plan plan = SettingWrites::plan({{WritableSettings::find("unit"), 1}}, *four);
        QCOMPARE(int(line.write(plan.groups, *four).status), int(SettingsLine::Outcome::Status::Done));
    }
    const int presetFrames = readFrameLog(log).size();

    LineTap tap;
    TappedRequests tapped;
    tap.setObserver(&tapped);
    LinePollThread poller;
    poller.setTap(&tap);
    QSignalSpy connected(&poller, &LinePollThread::connected);
    poller.start(sim.portPath(), devices, AccessCode::defaultCode, 200);
    QTRY_VERIFY_WITH_TIMEOUT(connected.size() >= devices.size(), waitMs);

    LineBatch batch(poller, {0, 1, 2, 3, 4}, devices, profile(), AccessCode::defaultCode);
    QSignalSpy finished(&batch, &LineBatch::finished);
    std::map<int, BatchApply::Check> checks;
    connect(&batch, &LineBatch::checked, this,
            [&](int i, const BatchApply::Check &check) { checks[devices.at(i).id] = check; });
    QVERIFY(batch.check());
    QVERIFY(finished.wait(waitMs));
    const QStringList both{"unit: Metric -> Imperial", QString("alarm_delay: 10 -> %1").arg(alarmDelay)};
    QCOMPARE(checks[1].differences, both);
    QCOMPARE(checks[2].differences, QStringList());
    QCOMPARE(checks[3].differences, both);
    QCOMPARE(checks[4].differences, QStringList{both.at(1)});
    QCOMPARE(checks[5].differences, both);
    for (const auto &[id, check] : checks)
        QVERIFY2(check.problem.isEmpty(), qPrintable(check.problem));

    std::map<int, BatchApply::Outcome> outcomes;
    connect(&batch, &LineBatch::applied, this,
            [&](int i, const BatchApply::Outcome &outcome) { outcomes[devices.at(i).id] = outcome; });
    const int connectedBefore = int(connected.size());
    QVERIFY(batch.apply());
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(int(outcomes[1].kind), int(Kind::Applied));
    QCOMPARE(outcomes[1].written, (QStringList{"Unit", "Alarm"}));
    QCOMPARE(int(outcomes[2].kind), int(Kind::Unchanged));
    QCOMPARE(int(outcomes[3].kind), int(Kind::Failed));
    QCOMPARE(outcomes[3].problem, QString("the device refused the Unit write (unit=Imperial): Server device failure"));
    QCOMPARE(outcomes[3].written, QStringList());
    QCOMPARE(int(outcomes[4].kind), int(Kind::Applied));
    QCOMPARE(outcomes[4].written, QStringList{"Alarm"});
    QCOMPARE(int(outcomes[5].kind), int(Kind::Applied));

    // The writes each device received after the presets.
    QList<QByteArray> received;
    const QList<LoggedFrame> frames = readFrameLog(log);
    for (int f = presetFrames; f < frames.size(); ++f)
        if (frames.at(f).rx)
            received << frames.at(f).bytes;
    std::map<int, QList<int>> writes = writesIn(received);
    {
        // The line monitor shows them as it shows the polls.
        const std::lock_guard lock(tapped.mutex);
        QCOMPARE(writesIn(tapped.sent), writes);
    }
    const QList<int> alarm{Constant::quantity, Constant::setpoint, Constant::delay};
    QCOMPARE(writes[1], QList<int>{Constant::phyUnit} + alarm);
    QCOMPARE(writes[2], QList<int>());
    QCOMPARE(writes[3], QList<int>{Constant::phyUnit});
    QCOMPARE(writes[4], alarm);
    QCOMPARE(writes[5], QList<int>{Constant::phyUnit} + alarm);
    for (const ConnectInfo &info : devices) {
        using Line = std::optional<QPair<int, int>>;
        QCOMPARE(sim.lineSettings(info.id), Line({Constant::baudRate.at(info.baudRateIndex), info.dataFrameIndex}));
        QCOMPARE(sim.registerWord(info.id, Constant::delay), std::optional<quint16>(info.id == 3 ? 10 : alarmDelay));
    }
    // Connected again after its writes, the devices go on being polled.
    QTRY_VERIFY_WITH_TIMEOUT(connected.size() >= connectedBefore + 3, waitMs);
}

QTEST_GUILESS_MAIN(TestLineBatch)
#include "tst_linebatch.moc"
