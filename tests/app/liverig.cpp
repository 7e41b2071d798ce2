#include "liverig.h"

#include "line/frame.h"
#include "model/constant.h"
#include "quicksim.h"
#include "words.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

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

Main::FileNameQuery FileQuery::query()
{
    return [this](QWidget *p, const QString &caption, const QString &directory, const QString &filter) {
        ++calls;
        parent = p;
        arguments = QStringList{caption, directory, filter};
        if (whileOpen)
            whileOpen();
        return answer;
    };
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QList<QByteArray> linesOf(const QByteArray &csv)
{
    QList<QByteArray> lines;
    for (int from = 0; from < csv.size();) {
        const int end = csv.indexOf("\r\n", from);
        if (end < 0) {
            lines << csv.mid(from);
            break;
        }
        lines << csv.mid(from, end + 2 - from);
        from = end + 2;
    }
    return lines;
}

QRegularExpression recordLine(const QString &out1, const QString &out2)
{
    return QRegularExpression(QString(R"(^\d\d/\d\d \d\d:\d\d:\d\d,%1,%2\r\n$)")
                                  .arg(QRegularExpression::escape(out1), QRegularExpression::escape(out2)));
}

bool readingsArrive(Main &window)
{
    const int before = window.recordSize();
    return QTest::qWaitFor([&] { return window.recordSize() > before; }, 5000);
}

Connected::Connected(const DeviceConfig &config, const ReadThread::Timings &timings) : config(config)
{
    sim = std::make_unique<Simulator>(QVector<DeviceConfig>{config}, QuickSim::options(dir.filePath("frames.log")));
    main = std::make_unique<Main>();
    main->setJournalFolder(journalFolder());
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
