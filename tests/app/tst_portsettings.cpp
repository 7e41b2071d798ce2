// The line settings each port owner puts on its port: the connection sequence's port,
// the polling worker's and the scan's. Baud rate and stop bits are read through termios on the
// pseudo-terminal, which keeps them; parity, which a pseudo-terminal drops, from the port's own
// settings as each transaction saw them. A slip here would leave every device on E81 or O82
// unreachable while the tests against the simulator stay green.
#include "child.h"
#include "device/connectionsequence.h"
#include "device/serialline.h"
#include "line/linesettings.h"
#include "line/linetap.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "pseudoterminal.h"
#include "search.h"
#include "workers/readthread.h"

#include <QComboBox>
#include <QMutex>
#include <QPushButton>
#include <QSerialPort>
#include <QThread>
#include <QtTest>

namespace {

// What the port was set to at each transaction: through the tap, on the owner's thread, before
// the owner can change anything.
struct Seen
{
    int termiosBaud;
    bool termiosTwoStop;
    int baud;
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;
    int termiosDataBits;
};

class SettingsRecorder : public LineTap::Observer
{
public:
    explicit SettingsRecorder(const PseudoTerminal &pty) : pty(pty) { tap.setObserver(this); }
    ~SettingsRecorder() override { tap.removeObserver(this); }

    void exchanged(const LineTap::Exchange &e) override
    {
        QMutexLocker lock(&mutex);
        const PseudoTerminal::Settings set = pty.settings();
        seen << Seen{set.baud, set.twoStopBits, e.baudRate, e.parity, e.stopBits, set.dataBits};
    }
    QList<Seen> all() const
    {
        QMutexLocker lock(&mutex);
        return seen;
    }

    // For the lines under test to report to.
    LineTap tap;

private:
    const PseudoTerminal &pty;
    mutable QMutex mutex;
    QList<Seen> seen;
};

QString describe(const Seen &s)
{
    return QString("termios %1 %2 stop, port %3 parity %4 stop %5 data %6")
        .arg(s.termiosBaud)
        .arg(s.termiosTwoStop ? 2 : 1)
        .arg(s.baud)
        .arg(int(s.parity))
        .arg(int(s.stopBits))
        .arg(s.termiosDataBits);
}

} // namespace

class TestPortSettings : public QObject
{
    Q_OBJECT

private slots:
    void connectionAndWorker_data();
    void connectionAndWorker();
    void scanPasses();
};

void TestPortSettings::connectionAndWorker_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<int>("frameIndex");
    QTest::addColumn<int>("baudIndex");
    const QStringList frames{"N81", "N82", "E81", "E82", "O81", "O82"};
    for (bool worker : {false, true})
        for (int frame = 0; frame < frames.size(); ++frame) {
            const int baud = (frame + (worker ? 2 : 0)) % Constant::baudRate.size();
            QTest::addRow("%s %s %d", worker ? "polling worker" : "connection", qPrintable(frames.at(frame)),
                          Constant::baudRate.at(baud))
                << worker << frame << baud;
        }
}

void TestPortSettings::connectionAndWorker()
{
    QFETCH(bool, worker);
    QFETCH(int, frameIndex);
    QFETCH(int, baudIndex);
    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.open(&error), qPrintable(error));
    const ConnectInfo info{1, pty.serialPath(), baudIndex, frameIndex};
    SettingsRecorder recorder(pty);

    if (!worker) {
        SerialLine line;
        line.line().setTap(&recorder.tap);
        QVERIFY(line.open(info));
        QVERIFY(!line.requests(1, ConnectionSequence::defaultTimings()).word(Constant::prodType));
        line.close();
    } else {
        QThread thread;
        ReadThread readThread;
        readThread.line().setTap(&recorder.tap);
        ReadThread::Timings timings;
        timings.readFloat = {1, 0, 5};
        timings.failurePauseMs = 5;
        readThread.setTimings(timings);
        readThread.setValue(info, Constant::normalMode, true, true, true, Constant::prodM47Curr);
        readThread.moveToThread(&thread);
        connect(&thread, &QThread::started, &readThread, &ReadThread::run);
        thread.start();
        QTRY_VERIFY(recorder.all().size() >= 2);
        readThread.close();
        thread.quit();
        QVERIFY(thread.wait(5000));
    }

    const QList<Seen> seen = recorder.all();
    QVERIFY(!seen.isEmpty());
    for (const Seen &s : seen) {
        const QString what = describe(s);
        QCOMPARE(s.termiosBaud, Constant::baudRate.at(baudIndex));
        QVERIFY2(s.termiosTwoStop == (LineSettings::stopBitsOf(frameIndex) == QSerialPort::TwoStop), qPrintable(what));
        QCOMPARE(s.baud, Constant::baudRate.at(baudIndex));
        QCOMPARE(s.parity, LineSettings::parityOf(frameIndex));
        QCOMPARE(s.stopBits, LineSettings::stopBitsOf(frameIndex));
        QCOMPARE(s.termiosDataBits, 8);
    }
    // Odd and even frames are what they say.
    QCOMPARE(LineSettings::parityOf(frameIndex),
             QVector<QSerialPort::Parity>({QSerialPort::NoParity, QSerialPort::NoParity, QSerialPort::EvenParity,
                                           QSerialPort::EvenParity, QSerialPort::OddParity, QSerialPort::OddParity})
                 .at(frameIndex));
}

void TestPortSettings::scanPasses()
{
    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.open(&error), qPrintable(error));
    SettingsRecorder recorder(pty);
    Search dialog;
    dialog.scanLine().setTap(&recorder.tap);
    dialog.setScanTimings({{0, 0, 1}, {0, 0, 1}});
    dialog.getPort();
    child<QComboBox>(&dialog, "ComboBox_port")->setEditText(pty.serialPath());
    dialog.show();
    auto *search = child<QPushButton>(&dialog, "pushButton_search");
    search->click();
    // Every probe of every pass: nothing answers.
    QTRY_COMPARE_WITH_TIMEOUT(search->text(), QString("Search"), 120000);

    // The scan sets parity on the open port, which a pseudo-terminal refuses (the port keeps the
    // parity it had), so only baud rate, data bits and stop bits of each pass can be seen here.
    const QList<Seen> seen = recorder.all();
    QCOMPARE(seen.size(), SearchThread::probesPerScan);
    const int perPass = DeviceId::last - DeviceId::first + 1;
    for (int i = 0; i < seen.size(); ++i) {
        const Seen &s = seen.at(i);
        const int pass = i / perPass;
        const int baud = Constant::baudRate.at(pass / 3);
        if (s.termiosBaud != baud || s.termiosTwoStop || s.baud != baud || s.stopBits != QSerialPort::OneStop ||
            s.termiosDataBits != 8)
            QFAIL(qPrintable(QString("probe %1: %2").arg(i).arg(describe(s))));
    }
}

QTEST_MAIN(TestPortSettings)
#include "tst_portsettings.moc"
