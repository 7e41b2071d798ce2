#include "device.h"

#include "factorysettings.h"
#include "line/frame.h"
#include "model/constant.h"
#include "product.h"
#include "psychrometrics.h"
#include "writerules.h"

namespace {

using Values::WordOrder;

constexpr int maxReadWords = 125; // the Modbus standard's limits
constexpr int maxWriteWords = 123;

quint16 wordAt(const QByteArray &frame, int i)
{
    return quint16((quint8(frame.at(i)) << 8) | quint8(frame.at(i + 1)));
}

QByteArray withCrc(QByteArray frame)
{
    Frame::appendCrc(frame);
    return frame;
}

} // namespace

Device::Device(const DeviceConfig &config, quint16 accessCode, int lockTimeoutMs)
    : cfg(config), accessCode(accessCode),
      lockTimeoutMs(config.relockSeconds ? *config.relockSeconds * 1000 : lockTimeoutMs), map(factoryRegisters(config)),
      live(config.temp, config.rh, Product::isDewPoint(config.type), quint32(config.id * 7919 + config.baud)),
      activeId(config.id), activeBaud(config.baud), activeFrame(config.frame)
{
    refreshLiveRegisters(0);
}

bool Device::usesParity() const
{
    return Constant::parity.value(activeFrame) != 0;
}

bool Device::isUnlocked(qint64 ms) const
{
    return unlocked && ms - lastRequestMs <= lockTimeoutMs;
}

QByteArray Device::exceptionReply(const QByteArray &request, quint8 code)
{
    QByteArray frame;
    frame.append(request.at(0));
    frame.append(char(quint8(request.at(1)) | Frame::exceptionBit));
    frame.append(char(code));
    return withCrc(frame);
}

bool Device::awake(qint64 ms)
{
    if (cfg.restartEverySeconds <= 0)
        return true;
    const qint64 periodMs = 1000LL * cfg.restartEverySeconds;
    if (const qint64 cycles = ms / periodMs; cycles != powerCycles) {
        powerCycles = cycles;
        unlocked = false;
        analogCalibration = false;
    }
    return powerCycles == 0 || ms % periodMs >= startUpMs;
}

QByteArray Device::reply(const QByteArray &request, qint64 ms)
{
    // The lock falls after a silence, so it is judged before this request counts as one.
    unlocked = isUnlocked(ms);
    lastRequestMs = ms;
    switch (quint8(request.at(1))) {
    case Frame::readHolding:
        return readHolding(request, ms);
    case Frame::writeSingle:
        return writeSingle(request);
    case Frame::writeMultiple:
        return writeMultiple(request);
    default:
        return exceptionReply(request, illegalFunction);
    }
}

QByteArray Device::readHolding(const QByteArray &request, qint64 ms)
{
    if (request.size() != 8)
        return exceptionReply(request, illegalDataValue);
    const int address = wordAt(request, 2);
    const int count = wordAt(request, 4);
    if (count < 1 || count > maxReadWords)
        return exceptionReply(request, illegalDataValue);
    if (!RegisterMap::covers(address, count))
        return exceptionReply(request, illegalDataAddress);
    refreshLiveRegisters(ms);
    QByteArray frame = request.left(2);
    frame.append(char(2 * count));
    for (quint16 word : map.block(address, count)) {
        frame.append(char(word >> 8));
        frame.append(char(word & 0xFF));
    }
    return withCrc(frame);
}

QByteArray Device::writeSingle(const QByteArray &request)
{
    if (request.size() != 8)
        return exceptionReply(request, illegalDataValue);
    const quint8 failure = write(wordAt(request, 2), {wordAt(request, 4)});
    return failure ? exceptionReply(request, failure) : request;
}

QByteArray Device::writeMultiple(const QByteArray &request)
{
    const int count = request.size() >= 7 ? wordAt(request, 4) : 0;
    if (count < 1 || count > maxWriteWords || quint8(request.at(6)) != 2 * count || request.size() != 9 + 2 * count)
        return exceptionReply(request, illegalDataValue);
    QVector<quint16> words;
    for (int k = 0; k < count; ++k)
        words.append(wordAt(request, 7 + 2 * k));
    const quint8 failure = write(wordAt(request, 2), words);
    return failure ? exceptionReply(request, failure) : withCrc(request.left(6));
}

quint8 Device::write(int address, const QVector<quint16> &words)
{
    if (!RegisterMap::covers(address, words.size()))
        return illegalDataAddress;
    if (address == Constant::mainFunction && words.size() == 2)
        return command(words[0], words[1]);
    if (address <= Constant::mainFunction + 2 && address + 2 * words.size() > Constant::mainFunction)
        return illegalDataValue; // the command register takes a command and its parameter at once
    RegisterMap after = map;
    after.setBlock(address, words);
    const WriteRules::Verdict verdict = WriteRules::check(after, address, words.size(), cfg);
    if (verdict == WriteRules::Verdict::NotWritable)
        return illegalDataAddress;
    if (!unlocked)
        return illegalFunction;
    if (verdict == WriteRules::Verdict::BadValue)
        return illegalDataValue;
    map = after;
    return 0;
}

quint8 Device::command(quint16 word, quint16 parameter)
{
    if (word == Constant::unlockCommand) {
        if (parameter != accessCode)
            return illegalDataValue;
        unlocked = true;
        return 0;
    }
    if (!unlocked)
        return illegalFunction;
    if (word == Constant::modbusConnectCommand && parameter == 1) {
        if (!cfg.switches)
            return 0;
        activeId = map.word(Constant::address485);
        activeBaud = Constant::baudRate.value(map.word(Constant::address485 + 2));
        activeFrame = map.word(Constant::address485 + 4);
        return 0;
    }
    if (word == Constant::analogCalibCommand && parameter == 1) {
        analogCalibration = true;
        return 0;
    }
    return illegalDataValue;
}

void Device::refreshLiveRegisters(qint64 ms)
{
    const bool imperial = map.word(Constant::phyUnit) == 1;
    const QVector<quint16> offsets = map.block(Constant::tempOffsetReal, 4);
    // Offsets count in the unit system in force: hundredths of a degree F when imperial.
    const double tempOffset = Values::offsetFromPair(offsets[0], offsets[1]) * (imperial ? 5.0 / 9.0 : 1.0);
    const double rhOffset = Values::offsetFromPair(offsets[2], offsets[3]);
    const LiveValues::Sample air = live.at(ms);
    const Psychrometrics::Block block =
        Psychrometrics::measurementBlock(air.celsius + tempOffset, air.relativeHumidity + rhOffset,
                                         imperial ? Psychrometrics::Units::Imperial : Psychrometrics::Units::Metric);
    for (int i = 0; i < int(block.size()); ++i)
        map.setFloat(Constant::tempFloat + 4 * i, float(cfg.reading.value_or(block[i])), WordOrder::ABCD);

    // In analog calibration the outputs hold the first calibration point.
    const int channels[2][2] = {{Constant::ch1_phyQuantity, Constant::out1Value},
                                {Constant::ch2_phyQuantity, Constant::out2Value}};
    for (int ch = 0; ch < 2; ++ch) {
        const double value = analogCalibration ? map.word(channels[ch][1]) / 1000.0
                                               : block[Product::blockEntry(cfg.type, map.word(channels[ch][0]))];
        map.setFloat(Constant::output1 + 4 * ch, float(cfg.reading.value_or(value)), WordOrder::CDAB);
    }
}
