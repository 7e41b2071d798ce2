#include "bench_rig.h"

#include "accesscode.h"
#include "constant.h"
#include "main.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

namespace BenchRig {

DeviceConfig largestProduct()
{
    DeviceConfig config;
    config.id = 1;
    config.baud = 9600;
    config.frame = 0;
    config.type = Constant::prodM47Curr;
    config.mode = Constant::advanceMode;
    config.relay = true;
    config.eeprom = true;
    return config;
}

void preferOffscreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void report(const char *name, double value, const char *unit)
{
    // Counts print as whole numbers.
    const int decimals = value == double(qint64(value)) ? 0 : 2;
    std::printf("bench %s %.*f %s\n", name, decimals, value, unit);
    std::fflush(stdout);
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void reportSpread(const char *base, const QVector<double> &values, const char *unit)
{
    if (values.isEmpty())
        return;
    report(QByteArray(base).append('_').append(unit).constData(), median(values), unit);
    report(QByteArray(base).append("_max_").append(unit).constData(), *std::max_element(values.begin(), values.end()),
           unit);
}

SimulatedLine::SimulatedLine(const DeviceConfig &device) : device(device) {}

bool SimulatedLine::start()
{
    SimulatorOptions options;
    options.turnaroundMs = 5;
    options.lineDelay = true;
    options.accessCode = AccessCode::fromEnvironment().value_or(AccessCode::defaultCode);
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(QVector<DeviceConfig>{device}, options);
    QString error;
    if (!dir.isValid() || !sim->start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return false;
    }
    clock.start();
    return true;
}

ConnectInfo SimulatedLine::info() const
{
    return ConnectInfo{device.id, sim->portPath(), int(Constant::baudRate.indexOf(device.baud)), device.frame};
}

QList<LoggedFrame> SimulatedLine::frames() const
{
    // Lines such as "1234.567 rx 9600 01 03 01 5E 00 01 E4 24", "badcrc" after the direction
    // when the CRC is wrong, the unlock's access code and CRC as XX.
    QFile file(dir.filePath("frames.log"));
    QList<LoggedFrame> frames;
    if (!file.open(QIODevice::ReadOnly))
        return frames;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4)
            continue;
        const int firstByte = fields.at(2) == "badcrc" ? 4 : 3;
        LoggedFrame frame{fields.at(0).toDouble(), fields.at(1) == "rx", {}};
        for (int i = firstByte; i < fields.size(); ++i)
            frame.bytes.append(char(fields.at(i).toInt(nullptr, 16)));
        frames.append(frame);
    }
    return frames;
}

bool connectWindow(Main &window, const ConnectInfo &info)
{
    window.connect(info);
    if (window.isConnected() && window.windowTitle().endsWith('*'))
        return true;
    std::fprintf(stderr, "the window did not connect to %s\n", qPrintable(info.portName));
    return false;
}

} // namespace BenchRig
