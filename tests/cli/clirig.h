#pragma once

#include "deviceconfig.h"
#include "framelog.h"
#include "quicksim.h"
#include "simulator.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMultiMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

// ruvi-cli as its user runs it, against simulated transmitters, for the command tests.
namespace CliRig {

struct Run
{
    int status = -1; // -1: did not end in time, or crashed
    QString out;
    QString err;
};
// Runs ruvi-cli with arguments to its end.
Run run(const QStringList &arguments, int timeoutMs = 60000,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Each line of text parsed as a JSON object; a line that is not one fails the test that asks
// (ok false).
QList<QJsonObject> jsonLines(const QString &text, bool *ok);

// ruvi-cli left running (log, read without a count) until a signal ends it.
class Running
{
public:
    ~Running();
    bool start(const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // Sends signal and waits for the end; false when it did not end in time.
    bool stop(int signal, int timeoutMs = 30000);
    bool isRunning() const { return process.state() != QProcess::NotRunning; }
    qint64 pid() const { return process.processId(); }
    // The exit status after a normal end; -1 after a crash or a kill.
    int status() const;
    // Standard output and standard error so far.
    QString out();
    QString err();

private:
    QProcess process;
    QString outText;
    QString errText;
};

// The simulator in this process, by default on a line with transmission time, its frame log in a
// temporary directory; its faults can be changed while it runs.
class Line
{
public:
    // gateway: the devices also behind the simulator's Modbus TCP gateway (gatewayAddress()).
    explicit Line(const QVector<DeviceConfig> &devices, int turnaroundMs = 5, bool lineDelay = true,
                  bool gateway = false);
    // With options of its own (a flood); the frame log and the access code are the line's.
    Line(const QVector<DeviceConfig> &devices, SimulatorOptions options);
    // False, with the reason (also in the test log), when it could not start.
    bool start(QString *error = nullptr);
    QString port() const { return sim->portPath(); }
    QString gatewayAddress() const { return sim->mbapAddress(); }
    Simulator &simulator() { return *sim; }
    QList<LoggedFrame> frames() const { return readFrameLog(dir.filePath("frames.log")); }
    // A file of that name in the line's temporary directory.
    QString filePath(const QString &name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir; // outlives the simulator, which logs into it
    std::unique_ptr<Simulator> sim;
};

using QuickSim::device;

// The record files of ruvi-cli log --csv in folder ("ruvi-SERIAL-idN-yyyyMMdd-HHmmss.csv"), by
// device ID.
QMultiMap<int, QString> recordFiles(const QString &folder);
// The lines of a record file without their CR LF; the text after the last CR LF, if any, is
// the last element (a row cut short).
QStringList fileLines(const QString &path);

} // namespace CliRig
