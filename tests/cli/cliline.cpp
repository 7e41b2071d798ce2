#include "cliline.h"

#include "accesscode.h"
#include "frame.h"
#include "framelog.h"
#include "settingsline.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int runTimeoutMs = 60000;

} // namespace

DeviceConfig simulated(int id, int type, bool relay)
{
    DeviceConfig config;
    config.id = id;
    config.type = type;
    config.relay = relay;
    return config;
}

DeviceConfig faulty(int id, Fault fault, int reg, int every)
{
    DeviceConfig config = simulated(id);
    config.fault = fault;
    config.faultRegister = reg;
    config.faultEvery = every;
    return config;
}

CliLine::CliLine(const QVector<DeviceConfig> &devices)
{
    SimulatorOptions options;
    options.turnaroundMs = 1;
    options.lineDelay = false;
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(devices, options);
}

CliLine::~CliLine()
{
    sim->stop();
}

bool CliLine::start(QString *error)
{
    return sim->start(error);
}

CliLine::Run CliLine::run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QStringList withPort = arguments;
    withPort.replaceInStrings(QRegularExpression("^PORT$"), port());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(RUVI_CLI_PATH, withPort);
    Run result;
    if (!process.waitForFinished(runTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

int CliLine::requests() const
{
    int count = 0;
    for (const LoggedFrame &frame : readFrameLog(dir.filePath("frames.log")))
        count += frame.rx ? 1 : 0;
    return count;
}

QList<QByteArray> CliLine::writesTo(int id) const
{
    QList<QByteArray> writes;
    for (const LoggedFrame &frame : readFrameLog(dir.filePath("frames.log"))) {
        if (!frame.rx || frame.bytes.size() < 2 || quint8(frame.bytes.at(0)) != id)
            continue;
        const quint8 function = quint8(frame.bytes.at(1));
        if (function == Frame::writeSingle || function == Frame::writeMultiple)
            writes << frame.bytes;
    }
    return writes;
}

QMap<QString, QString> CliLine::settingsOf(int id, int baudIndex, int frame) const
{
    // The waits of the connection sequence: a reply ends each at once, a loaded machine has room.
    SettingsLine line(AccessCode::defaultCode);
    QString error;
    const auto device = line.open({id, port(), baudIndex, frame}, &error) ? line.readDevice(&error) : std::nullopt;
    QMap<QString, QString> settings;
    for (const WritableSettings::Setting &setting : WritableSettings::all())
        if (device && WritableSettings::isOffered(setting, *device))
            settings.insert(setting.key,
                            WritableSettings::heldText(setting, WritableSettings::held(setting, *device), *device));
    return settings;
}
