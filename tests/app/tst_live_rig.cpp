#include "tst_live_rig.h"

#include "constant.h"
#include "frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

namespace LiveRig {

ReadThread::Timings quickTimings()
{
    ReadThread::Timings timings;
    timings.read = {2, 20, 30};
    timings.write = {2, 20, 30};
    timings.writeMultiple = {2, 20, 30};
    timings.readFloat = {2, 20, 30};
    timings.delayTime = 100;
    timings.failurePauseMs = 50;
    timings.suspendedPassMs = 10;
    return timings;
}

DeviceConfig device(int type, int mode)
{
    DeviceConfig config;
    config.type = type;
    config.mode = mode;
    config.temp = 21.5;
    config.rh = 45.0;
    return config;
}

QStringList modalsOpenedBy(const std::function<void()> &action)
{
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto box = qobject_cast<QMessageBox *>(modal)) {
            QStringList buttons;
            for (QAbstractButton *button : box->buttons())
                buttons << button->text().remove('&');
            opened << QString("%1: %2 [%3]").arg(box->windowTitle(), box->text(), buttons.join(", "));
            box->buttons().first()->click();
        } else {
            opened << modal->windowTitle();
            modal->close();
        }
    });
    closer.start(10);
    action();
    return opened;
}

Connected::Connected(const DeviceConfig &config, const ReadThread::Timings &timings) : config(config)
{
    SimulatorOptions options;
    options.turnaroundMs = 1;
    options.lineDelay = false;
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(QVector<DeviceConfig>{config}, options);
    main = std::make_unique<Main>();
    main->setModbusTimings({Timing{5, 10, 40}, Timing{5, 10, 40}});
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

QList<QByteArray> Connected::requests() const
{
    QFile log(dir.filePath("frames.log"));
    QList<QByteArray> frames;
    if (!log.open(QIODevice::ReadOnly))
        return frames;
    // "<ms> rx [badcrc] <baud> <hex bytes>"
    while (!log.atEnd()) {
        const QList<QByteArray> fields = log.readLine().trimmed().split(' ');
        const int bytesFrom = fields.value(2) == "badcrc" ? 4 : 3;
        if (fields.size() > bytesFrom && fields.at(1) == "rx")
            frames << QByteArray::fromHex(fields.mid(bytesFrom).join());
    }
    return frames;
}

int Connected::readsAt(int reg) const
{
    int count = 0;
    for (const QByteArray &frame : requests())
        if (frame.size() == 8 && quint8(frame.at(1)) == Frame::readHolding &&
            ((quint8(frame.at(2)) << 8) | quint8(frame.at(3))) == reg)
            ++count;
    return count;
}

} // namespace LiveRig
