// The link's health in the status bar while connected: its counts agree with what the device
// saw, a silent device is marked stale and a reading clears it, Disconnect says so.
#include "line/frame.h"
#include "linefeed.h"
#include "linkhealth.h"
#include "liverig.h"
#include "model/constant.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>

Q_DECLARE_METATYPE(Fault)

namespace {

// The counts the frame log gives: each request with the reply pieces the device sent after it.
LinkHealth::Counters countsIn(const QList<LoggedFrame> &frames)
{
    QList<QByteArray> replies;
    for (const LoggedFrame &frame : frames) {
        if (frame.rx)
            replies << QByteArray();
        else if (!replies.isEmpty())
            replies.last() += frame.bytes;
    }
    LinkHealth::Counters counts;
    for (const QByteArray &reply : replies) {
        ++counts.requests;
        if (reply.isEmpty())
            ++counts.noReply;
        else if (!Frame::hasValidCrc(reply) || reply.size() < 5)
            ++counts.badFrames;
        else if (quint8(reply.at(1)) & Frame::exceptionBit)
            ++counts.exceptions;
        else
            ++counts.valid;
    }
    return counts;
}

QString counts(const LinkHealth::Counters &c)
{
    return QString("requests %1, valid %2, no reply %3, bad %4, exceptions %5")
        .arg(c.requests)
        .arg(c.valid)
        .arg(c.noReply)
        .arg(c.badFrames)
        .arg(c.exceptions);
}

// Waits long enough that a reply on a loaded machine is never taken for a missing one.
ReadThread::Timings patientTimings()
{
    ReadThread::Timings timings = TestTimings::worker();
    for (Timing *t : {&timings.read, &timings.write, &timings.writeMultiple, &timings.readFloat})
        *t = {10, 0, 400};
    return timings;
}

QList<QLabel *> valueLabels(const Main &window)
{
    QList<QLabel *> shown;
    for (int n = 1; n <= 9; ++n) {
        auto *label = LiveRig::child<QLabel>(&window, qPrintable(QString("labelMeasureValue_%1").arg(n)));
        if (!label->isHidden())
            shown << label;
    }
    return shown;
}

bool allEnabled(const QList<QLabel *> &labels, bool enabled)
{
    return std::all_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->isEnabled() == enabled; });
}

// The darkest grey of the label as drawn: its text's colour, seen on the screen, not a flag that
// should cause it (a style sheet whose rules did not apply left stale values black).
int darkestGrey(QLabel *label)
{
    const QImage image = label->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class TestLinkHealth : public QObject
{
    Q_OBJECT

private slots:
    void countsMatchFrameLog_data();
    void countsMatchFrameLog();
    void silentDeviceGoesStale();
    void summaryAndDisconnect();
    void noiseCountedApart();
    void onlyTheConnectionCounts_data();
    void onlyTheConnectionCounts();
};

void TestLinkHealth::countsMatchFrameLog_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("every");
    QTest::addColumn<bool>("allValid");
    QTest::newRow("no fault") << Fault::None << 1 << true;
    QTest::newRow("badcrc every 3rd") << Fault::BadCrc << 3 << false;
    QTest::newRow("exception every 4th") << Fault::Exception << 4 << false;
    QTest::newRow("silent every 5th") << Fault::Silent << 5 << false;
    QTest::newRow("short every 3rd") << Fault::Short << 3 << false;
    QTest::newRow("split every 2nd") << Fault::Split << 2 << true;
}

void TestLinkHealth::countsMatchFrameLog()
{
    QFETCH(Fault, fault);
    QFETCH(int, every);
    QFETCH(bool, allValid);
    LiveRig::Connected rig(LiveRig::device(3, 0), patientTimings());
    // The connection sequence counts too, and goes on past a float read without a reply.
    rig.window().setConnectionTimings(RequestTimings::allAlike({10, 0, 400}));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    auto *health = rig.window().findChild<LinkHealth *>();
    QVERIFY(health);
    rig.simulator().setFault(rig.id(), fault, every);
    QTRY_VERIFY_WITH_TIMEOUT(health->counters().requests >= 60, 30000);
    LiveRig::child<QAction>(&rig.window(), "MenuDisconnect")->trigger();
    rig.window().findChild<LineFeed *>()->flush();

    // The connection sequence counts as well as the polls; a reply still under way settles.
    QTRY_COMPARE(counts(countsIn(rig.frames())), counts(health->counters()));
    QCOMPARE(health->counters().valid == health->counters().requests, allValid);
    QVERIFY(health->counters().lastRoundTripUs >= 0);
}

void TestLinkHealth::silentDeviceGoesStale()
{
    LiveRig::Connected rig;
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    const QList<QLabel *> labels = valueLabels(window);
    QVERIFY(!labels.isEmpty());
    QTRY_VERIFY(labels.first()->text() != "None");
    QVERIFY(allEnabled(labels, true));
    window.show();
    QCOMPARE(darkestGrey(labels.first()), 0);

    QElapsedTimer silence;
    silence.start();
    rig.simulator().setFault(rig.id(), Fault::Silent);
    const QString shownBefore = labels.first()->text();
    QTRY_VERIFY_WITH_TIMEOUT(allEnabled(labels, false), 30000);
    // Not before the device has been silent for the whole stale time.
    QVERIFY2(silence.elapsed() >= LinkHealth::staleAfterMs - 200, qPrintable(QString::number(silence.elapsed())));
    const QString message = window.statusBar()->currentMessage();
    QVERIFY2(QRegularExpression("^No reply from device 1 since \\d\\d:\\d\\d:\\d\\d$").match(message).hasMatch(),
             qPrintable(message));
    // The values stay on screen, greyed.
    QCOMPARE(labels.first()->text(), shownBefore);
    for (QLabel *label : labels)
        QVERIFY2(darkestGrey(label) >= 100, qPrintable(QString::number(darkestGrey(label))));

    rig.simulator().setFault(rig.id(), Fault::None);
    QTRY_VERIFY_WITH_TIMEOUT(allEnabled(labels, true), 10000);
    QCOMPARE(darkestGrey(labels.first()), 0);
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestLinkHealth::summaryAndDisconnect()
{
    DeviceConfig config = LiveRig::device(3, 0);
    config.id = 7;
    config.baud = 19200;
    config.frame = 3; // E82
    LiveRig::Connected rig(config);
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    window.show();
    auto *label = LiveRig::child<QLabel>(&window, "labelLinkHealth");
    QTRY_VERIFY(label->isVisible() && label->text().endsWith(" ms"));
    const QString port = rig.simulator().portPath();
    QVERIFY2(label->text().startsWith(port + QString::fromUtf8(" · ID 7 · 19200 E82 · ")), qPrintable(label->text()));
    QVERIFY2(QRegularExpression(QString::fromUtf8(" · \\d+ req: \\d+ ok, 0 none, 0 bad, 0 exc · \\d+\\.\\d ms$"))
                 .match(label->text())
                 .hasMatch(),
             qPrintable(label->text()));

    LiveRig::child<QAction>(&window, "MenuDisconnect")->trigger();
    const QString disconnected = "Disconnected from device 7 on " + port;
    QCOMPARE(window.statusBar()->currentMessage(), disconnected);
    QVERIFY(label->isHidden());
    // Whatever the link health leaves it of the bar's width, the whole message is in reach.
    QCOMPARE(window.statusBar()->toolTip(), disconnected);

    // Connected again, the status no longer says the connection ended.
    window.setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    QVERIFY2(rig.connect(&error), qPrintable(error));
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(window.statusBar()->currentMessage(), QString());
    QCOMPARE(window.statusBar()->toolTip(), QString());
}

void TestLinkHealth::noiseCountedApart()
{
    // Bytes drained between transactions are no request: a late reply and line noise are counted
    // as noise, beside the requests.
    const LineTap tap;
    LinkHealth health(tap);
    health.begin(ConnectInfo{1, "/dev/ttyUSB0", 0, 0});
    health.pollingStarted();
    QVector<LineTap::Exchange> batch(4);
    const Frame::Verdict verdicts[] = {Frame::Verdict::Valid, Frame::Verdict::LateReply, Frame::Verdict::Noise,
                                       Frame::Verdict::NoReply};
    for (int i = 0; i < batch.size(); ++i) {
        batch[i].sequence = quint64(i + 1);
        batch[i].portName = "/dev/ttyUSB0";
        batch[i].verdict = verdicts[i];
        batch[i].roundTripUs = 5000;
    }
    health.take(batch);
    QCOMPARE(health.counters().requests, 2);
    QCOMPARE(health.counters().badFrames, 0);
    QCOMPARE(health.counters().noise, 2);
    QVERIFY2(health.summary().contains(QString::fromUtf8("2 req: 1 ok, 1 none, 0 bad, 0 exc · 2 noise · 5.0 ms")),
             qPrintable(health.summary()));
}

void TestLinkHealth::onlyTheConnectionCounts_data()
{
    // The window's tap also carries the line overview's exchanges with the other transmitters.
    QTest::addColumn<QString>("portName");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("counted");
    QTest::newRow("its device") << "/dev/ttyUSB0" << 1 << true;
    QTest::newRow("its line by another name") << "ttyUSB0" << 1 << true;
    QTest::newRow("another device on its line") << "/dev/ttyUSB0" << 2 << false;
    QTest::newRow("its ID on another line") << "/dev/ttyUSB1" << 1 << false;
}

void TestLinkHealth::onlyTheConnectionCounts()
{
    QFETCH(QString, portName);
    QFETCH(int, id);
    QFETCH(bool, counted);
    const LineTap tap;
    LinkHealth health(tap);
    health.begin(ConnectInfo{1, "/dev/ttyUSB0", 0, 0});
    health.pollingStarted();
    LineTap::Exchange exchange;
    exchange.sequence = 1;
    exchange.portName = portName;
    exchange.request = Frame::readRequest(quint8(id), Constant::prodType, 1);
    exchange.verdict = Frame::Verdict::Valid;
    health.take({exchange});
    QCOMPARE(health.counters().requests, counted ? 1 : 0);
}

QTEST_MAIN(TestLinkHealth)
#include "tst_linkhealth.moc"
