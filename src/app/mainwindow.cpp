#include "mainwindow.h"
#include "about.h"
#include "model/accesscode.h"
#include "search.h"
#include "timechart.h"
#include "workers/readthread.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>

Main::Main(QWidget *parent) : QMainWindow(parent)
{
    // The chart widget takes these when the form creates it.
    TimeChart::setGlobalOptions({QColor(217, 217, 217), QColor(0, 0, 0), true});
    Window.setupUi(this);
    setWindowTitle(title);
    statusBar()->showMessage(tr("Ready"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    // The factory pages are the last three; their widgets stay alive, unreachable.
    for (int i = 0; i < 3; ++i)
        Window.tabWidget->removeTab(4);

    logIntervalArray = {Window.LogInterval_1_Sec, Window.LogInterval_10_Sec, Window.LogInterval_30_Sec,
                        Window.LogInterval_1_Min, Window.LogInterval_10_Min};
    labelMeasureTitleArray = {Window.labelMeasureTitle_1, Window.labelMeasureTitle_2, Window.labelMeasureTitle_3,
                              Window.labelMeasureTitle_4, Window.labelMeasureTitle_5, Window.labelMeasureTitle_6,
                              Window.labelMeasureTitle_7, Window.labelMeasureTitle_8, Window.labelMeasureTitle_9};
    labelMeasureValueArray = {Window.labelMeasureValue_1, Window.labelMeasureValue_2, Window.labelMeasureValue_3,
                              Window.labelMeasureValue_4, Window.labelMeasureValue_5, Window.labelMeasureValue_6,
                              Window.labelMeasureValue_7, Window.labelMeasureValue_8, Window.labelMeasureValue_9};
    labelMeasureUnitArray = {Window.labelMeasureUnit_1, Window.labelMeasureUnit_2, Window.labelMeasureUnit_3,
                             Window.labelMeasureUnit_4, Window.labelMeasureUnit_5, Window.labelMeasureUnit_6,
                             Window.labelMeasureUnit_7, Window.labelMeasureUnit_8, Window.labelMeasureUnit_9};
    // A value as wide as its column ("1.00e+38") still stands apart from its unit.
    for (QLabel *unit : qAsConst(labelMeasureUnitArray))
        unit->setIndent(unit->fontMetrics().averageCharWidth());
    displayArray = {Window.comBoxAnalogOut1, Window.spinBoxHighScaleOut1, Window.spinBoxLowScaleOut1,
                    Window.comBoxAnalogOut2, Window.spinBoxHighScaleOut2, Window.spinBoxLowScaleOut2};

    // The connection sequence shows the labels that the product offers.
    hideMeasurementLabels();
    prepareDevicePages();

    SearchWindow = new Search(this);
    About = new ::About(this);
    // main() refuses to start with a malformed access code setting, so this is the code in force.
    sequence = std::make_unique<ConnectionSequence>(AccessCode::fromEnvironment().value_or(AccessCode::defaultCode));
    thread = std::make_unique<QThread>();
    readThread = std::make_unique<ReadThread>();
    readThread->moveToThread(thread.get());
    windowLine.keep(sequence->line());
    windowLine.keep(readThread->line());
    windowLine.keep(SearchWindow->scanLine());
    saveFileQuery = [](QWidget *parent, const QString &caption, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
    };
    recordQuestion = [](QWidget *parent, const QString &question) {
        QMessageBox box(QMessageBox::Question, tr("Unsaved record"), question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = box.exec();
        return answer == QMessageBox::Save      ? RecordAnswer::Save
               : answer == QMessageBox::Discard ? RecordAnswer::Discard
                                                : RecordAnswer::Cancel;
    };
    setUpRecord();

    // The time axis, tick paddings, grid, no context menu, and the two curves.
    plot = new TimeChart(Window.chart);

    for (int i = 0; i < logIntervalArray.size(); ++i)
        connect(logIntervalArray[i], &QAction::triggered, this, [this, i] { timeInterval(i); });
    connect(Window.MenuExit, &QAction::triggered, this, &Main::allClose);
    // The platform's own Save and Quit keys where it has them; else the form's (Windows has no
    // Quit key).
    for (const auto &[action, key] :
         {std::pair{Window.menuSave_record, QKeySequence::Save}, {Window.MenuExit, QKeySequence::Quit}})
        if (!QKeySequence::keyBindings(key).isEmpty())
            action->setShortcuts(key);

    connect(SearchWindow, &Search::serialPortInfoSignal, this,
            static_cast<void (Main::*)(const ConnectInfo &)>(&Main::connect));
    // Before the worker's run is bound to the thread's start: run holds up the receivers of that
    // signal bound after it until the run ends.
    setUpLine();
    setUpOverview();
    setUpFollow();
    // The worker's signals come from the polling thread and are queued to this one.
    connect(thread.get(), &QThread::started, readThread.get(), &ReadThread::run);
    connect(readThread.get(), &ReadThread::readSignal, this, &Main::showReading);
    connect(readThread.get(), &ReadThread::measSignal, this, &Main::setMeasurePhy);
    connect(readThread.get(), &ReadThread::measSignal, this, [this](int ch1, int ch2) {
        channelCodes[0] = ch1;
        channelCodes[1] = ch2;
    });
    connect(readThread.get(), &ReadThread::configSignal, this, &Main::setConfig);
    connect(readThread.get(), &ReadThread::displaySignal, this, &Main::setDisplay);
    connect(readThread.get(), &ReadThread::analogSignal, this, &Main::setAnalog);
    connect(readThread.get(), &ReadThread::writeSignal, this, &Main::showStatus);
    connect(readThread.get(), &ReadThread::otherDeviceSignal, this, &Main::connectToOther);
    restoreSettings();
}

void Main::hideMeasurementLabels()
{
    for (const auto &labels : {labelMeasureTitleArray, labelMeasureValueArray, labelMeasureUnitArray})
        for (QLabel *label : labels)
            label->hide();
}

void Main::allClose()
{
    stopFollowing();
    close();
}

void Main::closeEvent(QCloseEvent *event)
{
    const bool wasConnected = connectFlag;
    // No row comes while the user decides; the ones already sent are in the record.
    if (wasConnected) {
        threadStop();
        takeQueuedReadings();
    }
    //: Completes "Save it before %1?".
    if (!records->settle(tr("exiting"))) {
        if (wasConnected)
            thread->start();
        event->ignore();
        return;
    }
    if (wasConnected)
        leaveConnectedState();
    keepWindowPlaces();
    event->accept();
}

void Main::on_MenuAbout_triggered()
{
    About->exec();
}
