#include "bench_rig.h"

#include "line/charactertime.h"
#include "line/frame.h"
#include "mainwindow.h"
#include "model/accesscode.h"
#include "model/constant.h"

#include <algorithm>
#include <cstdio>

namespace BenchRig {

LineUse lineUse(const QList<LoggedFrame> &frames, int baud, double windowMs, double tailMs)
{
    constexpr int bitsPerCharacter = 10; // N81
    const auto lineMs = [baud](int bytes) { return bytes * bitsPerCharacter * 1000.0 / baud; };
    LineUse use;
    if (frames.isEmpty())
        return use;
    const double end = frames.last().ms - tailMs;
    const double start = end - windowMs;
    const double silenceMs = CharacterTime::silenceMicroseconds(baud) / 1000.0;
    for (int i = 0; i + 1 < frames.size(); ++i) {
        const LoggedFrame &request = frames.at(i);
        const LoggedFrame &reply = frames.at(i + 1);
        if (!request.rx || reply.rx || request.ms < start || reply.ms > end ||
            Frame::judgeReply(request.bytes, reply.bytes) != Frame::ReplyState::Valid)
            continue;
        use.floorMs += lineMs(request.bytes.size()) + lineMs(reply.bytes.size()) + 2 * silenceMs;
        ++use.valid;
        use.polls += request.bytes.size() == 8 && request.bytes.at(2) == 0 && request.bytes.at(3) == 0 ? 1 : 0;
    }
    return use;
}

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

QVector<DeviceConfig> largestProducts(int count, int baud)
{
    QVector<DeviceConfig> configs;
    for (int id = 1; id <= count; ++id) {
        DeviceConfig config = largestProduct();
        config.id = id;
        config.baud = baud;
        configs << config;
    }
    return configs;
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

namespace {

SimulatorOptions windowLine()
{
    SimulatorOptions options;
    options.turnaroundMs = 5;
    options.lineDelay = true;
    options.accessCode = AccessCode::fromEnvironment().value_or(AccessCode::defaultCode);
    return options;
}

} // namespace

SimulatedLine::SimulatedLine(const DeviceConfig &device) : SimulatedLine({device}, windowLine()) {}

SimulatedLine::SimulatedLine(const QVector<DeviceConfig> &devices, const SimulatorOptions &options)
    : devices(devices), options(options)
{
}

bool SimulatedLine::start()
{
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(devices, options);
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
    const DeviceConfig &device = devices.first();
    return ConnectInfo{device.id, sim->portPath(), int(Constant::baudRate.indexOf(device.baud)), device.frame};
}

QList<LoggedFrame> SimulatedLine::frames() const
{
    return readFrameLog(dir.filePath("frames.log"));
}

bool connectWindow(Main &window, const ConnectInfo &info)
{
    window.setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    window.connect(info);
    if (window.isConnected() && window.windowTitle().endsWith('*'))
        return true;
    std::fprintf(stderr, "the window did not connect to %s\n", qPrintable(info.portName));
    return false;
}

} // namespace BenchRig
