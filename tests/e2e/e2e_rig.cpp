#include "e2e_rig.h"

#include "line/frame.h"
#include "modalboxes.h"
#include "model/constant.h"
#include "psychrometrics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <csignal>

namespace E2e {

namespace {

constexpr int startTimeoutMs = 5000;
} // namespace

bool SimProcess::start(const QStringList &arguments, QString *error)
{
    // The link's name is unique to this directory: the serial port's lock file is named after it.
    linkPath = dir.filePath("ttyRUVI-" + QFileInfo(dir.path()).fileName());
    process.start(RUVI_SIM_PATH, QuickSim::arguments() + arguments << "--log" << logFile() << "--link" << linkPath);
    if (!process.waitForStarted(startTimeoutMs)) {
        *error = "ruvi-sim did not start: " + process.errorString();
        return false;
    }
    // "port: PATH", then "link: PATH".
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    while (lines.size() < 2 && clock.elapsed() < startTimeoutMs) {
        if (!process.canReadLine() && !process.waitForReadyRead(100))
            continue;
        lines << QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    if (lines.size() < 2 || !lines.at(0).startsWith("port: ") || lines.at(1) != "link: " + linkPath) {
        *error = "ruvi-sim said: " + lines.join(" / ") + " " + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    portPath = lines.at(0).mid(6);
    return true;
}

void SimProcess::pause()
{
    ::kill(pid_t(process.processId()), SIGSTOP);
    paused = true;
}

int SimProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const auto pid = pid_t(process.processId());
    ::kill(pid, SIGTERM);
    // A stopped process takes the signal when it runs again.
    if (paused)
        ::kill(pid, SIGCONT);
    if (!process.waitForFinished(startTimeoutMs)) {
        ::kill(pid, SIGKILL);
        process.waitForFinished(startTimeoutMs);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

SimProcess::~SimProcess()
{
    stop();
}

DeviceConfig fixedAirDevice(int id)
{
    DeviceConfig config = LiveRig::device(3, Constant::advanceMode);
    config.id = id;
    config.rh = 40;
    return config;
}

LoggedPolls pollsIn(const QList<LoggedFrame> &frames, int id)
{
    // Each request with the reply pieces the device sent before the next one.
    struct Exchange
    {
        QByteArray request;
        QByteArray reply;
    };
    QList<Exchange> exchanges;
    for (const LoggedFrame &frame : frames) {
        if (frame.rx)
            exchanges << Exchange{frame.bytes, {}};
        else if (!exchanges.isEmpty())
            exchanges.last().reply += frame.bytes;
    }
    const auto goodReply = [](const Exchange &e) {
        return e.reply.size() > 3 && quint8(e.reply.at(1)) == Frame::readHolding && Frame::hasValidCrc(e.reply);
    };
    LoggedPolls polls;
    for (int i = 0; i + 1 < exchanges.size(); ++i) {
        if (!LiveRig::isReadAt(exchanges.at(i).request, id, Constant::tempFloat) ||
            !LiveRig::isReadAt(exchanges.at(i + 1).request, id, Constant::output1))
            continue;
        ++polls.all;
        if (goodReply(exchanges.at(i)) && goodReply(exchanges.at(i + 1)))
            ++polls.good;
    }
    return polls;
}

QStringList advancedModeTexts(double celsius, double relativeHumidity)
{
    const Psychrometrics::Block block =
        Psychrometrics::measurementBlock(celsius, relativeHumidity, Psychrometrics::Units::Metric);
    QStringList texts;
    for (int j = 0; j < Constant::measureNumber.at(Constant::advanceMode); ++j)
        texts << QString::asprintf("%.2f", double(float(block.at(j))));
    return texts;
}

QStringList shownValues(const Main &window)
{
    QStringList texts;
    for (int n = 1; n <= 9; ++n) {
        const QLabel *label = child<QLabel>(&window, qPrintable(QString("labelMeasureValue_%1").arg(n)));
        if (!label->isHidden())
            texts << label->text();
    }
    return texts;
}

ReadThread::Timings briskPolling()
{
    ReadThread::Timings timings;
    timings.delayTime = 100;
    timings.failurePauseMs = 100;
    return timings;
}

void typeInto(QWidget *widget, const QString &text)
{
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, text);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void clickTab(Main &window, int index)
{
    QTabBar *bar = child<QTabWidget>(&window, "tabWidget")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void connectThroughDialog(Main &window, const QString &port, int id, int baudIndex, int frameIndex)
{
    const ModalBoxes dialog([=](QWidget *dialog) {
        typeInto(child<QComboBox>(dialog, "ComboBox_port")->lineEdit(), port);
        typeInto(child<QSpinBox>(dialog, "spinBox_deviceID"), QString::number(id));
        child<QComboBox>(dialog, "ComboBox_baudRate")->setCurrentIndex(baudIndex);
        child<QComboBox>(dialog, "ComboBox_dataFrame")->setCurrentIndex(frameIndex);
        click(child<QPushButton>(dialog, "pushButton_connect"));
    });
    child<QAction>(&window, "MenuConnect")->trigger();
}

} // namespace E2e
