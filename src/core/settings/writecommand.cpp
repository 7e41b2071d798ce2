#include "settings/writecommand.h"

#include "model/constant.h"
#include "model/values.h"

#include <cmath>
#include <limits>

namespace WriteCommand {

namespace {

constexpr quint16 commandParameter = 1;
constexpr double largestPairMagnitude = 65535.0;

// Turns data entries into register words, remembering whether any of them could not be carried.
class Encoder
{
public:
    Encoder(const QList<double> &data, const ProductShape &product) : data(data), product(product) {}

    bool valid() const { return ok; }

    quint16 word(int entry)
    {
        const double value = data.value(entry, std::numeric_limits<double>::quiet_NaN());
        if (!(value >= 0.0 && value <= 65535.0) || value != std::floor(value))
            return fail();
        return quint16(value);
    }

    QVector<quint16> words(std::initializer_list<int> entries)
    {
        QVector<quint16> result;
        for (int entry : entries)
            result.append(word(entry));
        return result;
    }

    quint16 quantityCode(int entry)
    {
        const int code = product.codeOfIndex(word(entry));
        return code < 0 ? fail() : quint16(code);
    }

    QVector<quint16> offsetPair(int entry)
    {
        const double value = data.value(entry, std::numeric_limits<double>::quiet_NaN());
        if (!std::isfinite(value) || std::round(std::fabs(value) * 100.0) > largestPairMagnitude)
            return {fail(), 0};
        return Values::offsetToPair(value);
    }

    QVector<quint16> rangeWords(int entry)
    {
        const quint16 index = word(entry);
        if (index >= Constant::upperVolt.size())
            return {fail(), 0};
        const int upper = product.analogType == Constant::curr ? Constant::upperCurr : Constant::upperVolt.at(index);
        return {quint16(upper), 0};
    }

    // Two reals as floats, each low word first (CDAB).
    QVector<quint16> floats(int first, int second)
    {
        QVector<quint16> result;
        for (int entry : {first, second}) {
            const float value = float(data.value(entry, std::numeric_limits<double>::quiet_NaN()));
            if (!std::isfinite(value))
                fail();
            result += Values::floatToWords(value, Values::WordOrder::CDAB);
        }
        return result;
    }

private:
    quint16 fail()
    {
        ok = false;
        return 0;
    }

    const QList<double> &data;
    const ProductShape &product;
    bool ok = true;
};

Write single(int reg, quint16 word)
{
    return {reg, {word}, false, true};
}

Write block(int reg, const QVector<quint16> &words)
{
    return {reg, words, true, true};
}

QVector<Write> outputWrites(Encoder &in, int phyQuantity, int upperOutRange, int upperMeasRange, bool analogFlag)
{
    QVector<Write> writes{single(phyQuantity, in.quantityCode(0))};
    if (analogFlag)
        writes << block(upperOutRange, in.rangeWords(1)) << block(upperMeasRange, in.floats(2, 3));
    return writes;
}

} // namespace

bool isKnown(int command)
{
    return command >= Constant::displayModeApply && command <= Constant::analogCalibApply;
}

std::optional<QVector<Write>> writesOf(int command, const QList<double> &data, const ProductShape &product,
                                       bool analogFlag)
{
    Encoder in(data, product);
    QVector<Write> writes;
    switch (command) {
    case Constant::displayModeApply:
        writes = {single(Constant::displayMode, in.word(0))};
        break;
    case Constant::unitApply:
        writes = {single(Constant::phyUnit, in.word(0))};
        break;
    case Constant::tempOffsetApply:
        writes = {block(Constant::tempOffsetReal, in.offsetPair(0))};
        break;
    case Constant::relHumOffsetApply:
        writes = {block(Constant::rhOffsetReal, in.offsetPair(0))};
        break;
    case Constant::modbusConnectApply: {
        // The device may already answer on its new address or line settings: the command word
        // that makes it take them is not waited for.
        Write takeSettings = block(Constant::mainFunction, {Constant::modbusConnectCommand, commandParameter});
        takeSettings.decides = false;
        writes = {block(Constant::address485, in.words({0, 1, 2})), takeSettings};
        break;
    }
    case Constant::alarmApply:
        writes = {block(Constant::quantity, {in.quantityCode(0), in.word(1)}),
                  block(Constant::setpoint, in.floats(2, 3)), block(Constant::delay, in.words({4, 5}))};
        break;
    case Constant::out1Apply:
        writes = outputWrites(in, Constant::ch1_phyQuantity, Constant::ch1_upperOutRange, Constant::ch1_upperMeasRange,
                              analogFlag);
        break;
    case Constant::out2Apply:
        writes = outputWrites(in, Constant::ch2_phyQuantity, Constant::ch2_upperOutRange, Constant::ch2_upperMeasRange,
                              analogFlag);
        break;
    case Constant::out3Apply:
        writes = {single(Constant::out3Type, in.quantityCode(0))};
        break;
    case Constant::filterApply:
        writes = {single(Constant::ch1_responseLevel, in.word(0))};
        break;
    case Constant::analogCalibApply:
        // The data list (PCB type, channel and point counts) is not part of the command.
        writes = {block(Constant::mainFunction, {Constant::analogCalibCommand, commandParameter})};
        break;
    default:
        return std::nullopt;
    }
    if (!in.valid())
        return std::nullopt;
    return writes;
}

bool carryOut(Requests &device, const QVector<Write> &writes)
{
    for (const Write &w : writes) {
        const bool accepted = w.block ? device.writeBlock(w.reg, w.words) : device.writeWord(w.reg, w.words.at(0));
        if (!accepted)
            return !w.decides;
    }
    return true;
}

QString settingWord(int command)
{
    return Constant::message.value(command - 1);
}

} // namespace WriteCommand
