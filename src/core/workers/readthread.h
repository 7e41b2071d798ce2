#pragma once

#include "device/linescheduler.h"
#include "device/requests.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"
#include "model/productshape.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <optional>

// The polling worker. Each start of its thread runs one polling run: pass after pass poll the
// live readings, carry out the page read and the write command the window queued, and end once
// told to. Each of those is one group on the line's scheduler, as the main window's connection
// (LineClient::Priority::First), so other users of the line (the line overview) go between
// them. It talks to the window only through its signals.
//
// Set up once, from the window's thread:
//     ReadThread worker;
//     worker.moveToThread(&thread);
//     connect(&thread, &QThread::started, &worker, &ReadThread::run);
// The setters may be called from any thread at any time; setValue and setTimings take effect
// when the next run begins.
class ReadThread : public QObject
{
    Q_OBJECT

public:
    // The waits of the worker's transactions and pauses. Each transaction returns as soon as a
    // valid reply is in; the sum of its waits bounds it without one.
    struct Timings
    {
        Timing read{10, 90, 60};
        Timing write{10, 80, 50};
        Timing writeMultiple{10, 110, 70};
        Timing readFloat{5, 90, 60};
        int delayTime = 1000;     // the pause after a successful poll
        int failurePauseMs = 500; // the pause after a failed poll
        int suspendedPassMs = 50; // a pass with the poll suspended
    };

    explicit ReadThread(QObject *parent = nullptr);

    void setTimings(const Timings &timings);
    // The worker's hold on the line it polls: its options and tap may be set from any thread at
    // any time and hold from its next group.
    LineClient &line() { return client; }
    void setValue(const ConnectInfo &info, int prodMode, bool modbus, bool alarm, bool analog, int prodType);
    // The connected device's access code and serial number, from the next run on. With them, a
    // write refused as locked is unlocked and sent again, and a device lost (Rejoin) or behind a
    // line that came back is unlocked and its serial number checked before it is polled again.
    void setIdentity(quint16 accessCode, const QString &serialNo);
    // Queue a page read or a write command; a newer request replaces one not yet taken. Either
    // ends the pause the worker is in, so the request reaches the line right away.
    void setPage(int page);
    void setWriteCommand(int writeCommandIndex, const QList<double> &dataList);
    // true: poll the live readings; false: suspend the poll (requests are still carried out).
    void readStart(bool flag);
    // Ends the run after the current pass: the poll is cut short between its reads, the pause
    // ends at once, and the pending page read and write command are still carried out.
    void close();

public slots:
    // The polling run, on the polling thread; returns once close() has been called.
    void run();

signals:
    void readSignal(const QList<double> &measured, const QList<double> &outputs);
    void measSignal(int ch1, int ch2);
    void configSignal(const ConfigurationValues &values);
    void displaySignal(const DisplayValues &values);
    void analogSignal(const QList<int> &output1, const QList<int> &output2, const QList<int> &pwm);
    // The result of a write command: its number (Constant::displayModeApply ...), whether
    // the device took it and, when not, why ("locked", the exception's name, "No reply").
    void writeSignal(int command, bool ok, const QString &why);
    // Once the device was lost, another transmitter answers at its ID (its serial number
    // differs); the run polls no more until it ends.
    void otherDeviceSignal();
    // The line failed or could not be opened (reason: what went wrong); the run waits for it,
    // trying about once a second. Then, once it serves again, portBackSignal. Both come from the
    // line's thread.
    void portLostSignal(const QString &reason);
    void portBackSignal();

private:
    struct WriteRequest
    {
        int writeCommandIndex = 0;
        QList<double> dataList;
    };
    // What a run works with, as setValue and setTimings left it.
    struct Setup
    {
        ConnectInfo info;
        int prodMode = 999;
        int prodType = 999;
        bool modbusFlag = false;
        bool alarmFlag = false;
        bool analogFlag = false;
        Timings timings;
        std::optional<quint16> accessCode;
        QString serialNo;
    };

    // The loop's side of the shared fields.
    bool running();
    bool pollEnabled();
    int takePage();
    WriteRequest takeWriteCommand();
    // Waits ms, or less when a request is queued or the run is to end.
    void pause(int ms);
    // body as one group on the line, with device set to the connected one; false when the line
    // does not serve. A run without a valid line sends nothing.
    bool onLine(const std::function<void()> &body);

    // False when the line did not serve.
    bool poll();
    // The lost device's unlock and serial number: polling goes on, waits, or stops for another;
    // false when the line did not serve.
    bool rejoinDevice();
    void readCommand(int page);
    void writeCommand(const WriteRequest &request);
    void measurementPage();
    void configurationPage();
    void displayPage();
    void analogCalibPage();

    // The request waits of a run's timings.
    static RequestTimings requestTimings(const Timings &timings);
    // count words at reg, appended to list; false, with "Error from close function", when they
    // did not come.
    bool appendWords(QList<int> &list, int reg, int count);

    LineClient client{LineClient::Priority::First};

    // Shared with the window's thread: everything here is guarded by mutex.
    QMutex mutex;
    QWaitCondition requestQueued;
    Setup stored;
    bool runFlag = false;
    bool readFlag = true;
    int readCommandIndex = 0;
    WriteRequest pendingWrite;

    // The polling thread's own, for the run in progress.
    Setup setup;
    ProductShape product;
    std::optional<Requests> device; // within a group
    bool lineValid = false;
    QElapsedTimer lastValid;         // since the last reading
    std::atomic<bool> rejoin{false}; // set from the line's thread when it came back
    bool replaced = false;           // another transmitter answers at the ID
};
