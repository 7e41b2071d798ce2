#pragma once

#include "child.h"
#include "deviceconfig.h"
#include "framelog.h"
#include "line/connectinfo.h"
#include "mainwindow.h"
#include "modalboxes.h"
#include "simulator.h"
#include "testtimings.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Shared by the live view, worker control and Apply tests: a window connected to one simulated
// transmitter on a line without transmission time, the tests' waits (TestTimings), the frame log
// at hand.
namespace LiveRig {

DeviceConfig device(int type, int mode);

using ::child;

// True when request is a function 3 request to id that reads at reg.
bool isReadAt(const QByteArray &request, int id, int reg);
// The function 3 requests to id among frames that read at reg.
int readsAt(const QList<LoggedFrame> &frames, int id, int reg);

// Runs action; each modal window that opens meanwhile is noted and closed (ModalBoxes).
inline QStringList modalsOpenedBy(const std::function<void()> &action, const QString &press = QString())
{
    return ModalBoxes::openedBy(action, press);
}

// The arguments the window asked the save-file dialog with, and the name it was given.
struct FileQuery
{
    int calls = 0;
    QWidget *parent = nullptr;
    QStringList arguments; // caption, proposed path, filter
    QString answer;
    // Runs while the dialog is "open", before it answers.
    std::function<void()> whileOpen;

    Main::FileNameQuery query();
};

// The file's bytes, or "(missing)".
QByteArray contents(const QString &path);
// The lines of a CSV text, each with its CR LF.
QList<QByteArray> linesOf(const QByteArray &csv);
// A record line "MM/dd HH:mm:ss,OUT1,OUT2" with its CR LF.
QRegularExpression recordLine(const QString &out1, const QString &out2);
// The polling worker runs: its readings add record rows (at interval 1) within a few seconds.
bool readingsArrive(Main &window);

class Connected
{
public:
    explicit Connected(const DeviceConfig &config = device(3, 0),
                       const ReadThread::Timings &timings = TestTimings::worker());
    ~Connected();

    // Runs the connection sequence (the first time, after starting the simulator); false, with a
    // message, when the window did not connect.
    bool connect(QString *error);

    Main &window() { return *main; }
    // The window's journals go here.
    QString journalFolder() const { return dir.filePath("journal"); }
    Simulator &simulator() { return *sim; }
    int id() const { return config.id; }

    // The frames on the line so far, from the frame log.
    QList<LoggedFrame> frames() const;
    // The requests the device has received so far, from the frame log.
    QList<QByteArray> requests() const;
    // The function 3 requests among them that read from reg.
    int readsAt(int reg) const;

private:
    DeviceConfig config;
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<Main> main;
    bool started = false;
};

} // namespace LiveRig
