#include "liverig.h"

#include "constant.h"
#include "frame.h"
#include "words.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

namespace LiveRig {

DeviceConfig device(int type, int mode)
{
    DeviceConfig config;
    config.type = type;
    config.mode = mode;
    config.temp = 21.5;
    config.rh = 45.0;
    return config;
}

bool isReadAt(const QByteArray &request, int id, int reg)
{
    return request.size() == 8 && quint8(request.at(0)) == id && quint8(request.at(1)) == Frame::readHolding &&
           Words::registerOf(request) == reg;
}

int readsAt(const QList<LoggedFrame> &frames, int id, int reg)
{
    int count = 0;
    for (const LoggedFrame &frame : frames)
        if (frame.rx && isReadAt(frame.bytes, id, reg))
            ++count;
    return count;
}

Connected::Connected(const DeviceConfig &config, const ReadThread::Timings &timings) : config(config)
{
    SimulatorOptions options;
    options.turnaroundMs = 1;
    options.lineDelay = false;
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(QVector<DeviceConfig>{config}, options);
    main = std::make_unique<Main>();
    main->setConnectionTimings(TestTimings::requests());
    main->setWorkerTimings(timings);
}

Connected::~Connected()
{
    main.reset();
    sim->stop();
}

bool Connected::connect(QString *error)
{
    if (!started && !sim->start(error))
        return false;
    started = true;
    const ConnectInfo info{config.id, sim->portPath(), int(Constant::baudRate.indexOf(config.baud)), config.frame};
    main->connect(info);
    if (!main->isConnected())
        *error = "not connected: " + main->statusBar()->currentMessage();
    return main->isConnected();
}

QList<LoggedFrame> Connected::frames() const
{
    return readFrameLog(dir.filePath("frames.log"));
}

QList<QByteArray> Connected::requests() const
{
    QList<QByteArray> requests;
    for (const LoggedFrame &frame : readFrameLog(dir.filePath("frames.log")))
        if (frame.rx)
            requests << frame.bytes;
    return requests;
}

int Connected::readsAt(int reg) const
{
    return LiveRig::readsAt(readFrameLog(dir.filePath("frames.log")), config.id, reg);
}

} // namespace LiveRig
