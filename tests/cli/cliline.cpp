#include "cliline.h"

#include "line/frame.h"
#include "model/accesscode.h"
#include "settings/settingsline.h"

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

// No transmission time and a short turnaround: the commands' requests, not the line, are tested.
CliLine::CliLine(const QVector<DeviceConfig> &devices) : Line(devices, 1, false) {}

CliLine::Run CliLine::run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QStringList withPort = arguments;
    withPort.replaceInStrings(QRegularExpression("^PORT$"), port());
    return CliRig::run(withPort, runTimeoutMs, environment);
}

int CliLine::requests() const
{
    int count = 0;
    for (const LoggedFrame &frame : frames())
        count += frame.rx ? 1 : 0;
    return count;
}

QList<QByteArray> CliLine::writesTo(int id) const
{
    QList<QByteArray> writes;
    for (const LoggedFrame &frame : frames()) {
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
