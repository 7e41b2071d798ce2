#include "writerules.h"

#include "model/constant.h"
#include "model/deviceid.h"
#include "model/devicemodel.h"
#include "product.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace WriteRules {

namespace {

using Values::WordOrder;

constexpr int maxOffsetHundredths = 10000;
constexpr int maxAlarmDelay = 3600;

struct Field
{
    int address;
    int words;
    std::function<bool(const DeviceConfig &)> present;
    std::function<bool(const RegisterMap &, const DeviceConfig &)> valid;
};

bool always(const DeviceConfig &)
{
    return true;
}

bool hasAnalog(const DeviceConfig &c)
{
    return Product::analogKind(c.type) != Constant::rs485;
}

bool hasRelay(const DeviceConfig &c)
{
    return c.relay;
}

bool isCode(const DeviceConfig &c, quint16 code)
{
    return Product::quantityCodes(c.type, c.mode).contains(code);
}

auto wordAtMost(int address, int high)
{
    return [address, high](const RegisterMap &m, const DeviceConfig &) { return m.word(address) <= high; };
}

auto quantityCode(int address)
{
    return [address](const RegisterMap &m, const DeviceConfig &c) { return isCode(c, m.word(address)); };
}

auto outputRange(int address)
{
    return [address](const RegisterMap &m, const DeviceConfig &c) {
        // Only the words of a named range: the device refuses any other.
        AnalogOutput out;
        out.upperRange = m.word(address);
        out.lowerRange = m.word(address + 2);
        return out.exactRangeIndex(Product::analogKind(c.type)).has_value();
    };
}

auto twoFiniteFloats(int address)
{
    return [address](const RegisterMap &m, const DeviceConfig &) {
        return std::isfinite(m.floatAt(address, WordOrder::CDAB)) &&
               std::isfinite(m.floatAt(address + 4, WordOrder::CDAB));
    };
}

const QVector<Field> &fields()
{
    static const QVector<Field> table = {
        {Constant::address485, 3, always,
         [](const RegisterMap &m, const DeviceConfig &) {
             const quint16 id = m.word(Constant::address485);
             return DeviceId::isValid(id) && m.word(Constant::address485 + 2) < Constant::baudRate.size() &&
                    m.word(Constant::address485 + 4) < Constant::parity.size();
         }},
        {Constant::phyUnit, 1, always, wordAtMost(Constant::phyUnit, 1)},
        {Constant::ch1_upperOutRange, 2, hasAnalog, outputRange(Constant::ch1_upperOutRange)},
        {Constant::ch1_phyQuantity, 1, always, quantityCode(Constant::ch1_phyQuantity)},
        {Constant::ch1_upperMeasRange, 4, hasAnalog, twoFiniteFloats(Constant::ch1_upperMeasRange)},
        {Constant::ch1_responseLevel, 1, always, wordAtMost(Constant::ch1_responseLevel, 3)},
        {Constant::ch2_upperOutRange, 2, hasAnalog, outputRange(Constant::ch2_upperOutRange)},
        {Constant::ch2_phyQuantity, 1, always, quantityCode(Constant::ch2_phyQuantity)},
        {Constant::ch2_upperMeasRange, 4, hasAnalog, twoFiniteFloats(Constant::ch2_upperMeasRange)},
        {Constant::quantity, 2, hasRelay,
         [](const RegisterMap &m, const DeviceConfig &c) {
             return isCode(c, m.word(Constant::quantity)) && m.word(Constant::quantity + 2) <= 1;
         }},
        {Constant::setpoint, 4, hasRelay, twoFiniteFloats(Constant::setpoint)},
        {Constant::delay, 2, hasRelay,
         [](const RegisterMap &m, const DeviceConfig &) {
             return m.word(Constant::delay) <= maxAlarmDelay && m.word(Constant::delay + 2) <= 1;
         }},
        {Constant::tempOffsetReal, 4, always,
         [](const RegisterMap &m, const DeviceConfig &) {
             const QVector<quint16> pairs = m.block(Constant::tempOffsetReal, 4);
             return std::all_of(pairs.begin(), pairs.end(), [](quint16 w) { return w <= maxOffsetHundredths; });
         }},
        {Constant::displayMode, 1, always, wordAtMost(Constant::displayMode, 2)},
        {Constant::out3Type, 1, always, quantityCode(Constant::out3Type)},
    };
    return table;
}

const Field *fieldAt(int address, const DeviceConfig &config)
{
    for (const Field &field : fields())
        if (address >= field.address && address < field.address + 2 * field.words)
            return field.present(config) ? &field : nullptr;
    return nullptr;
}

} // namespace

Verdict check(const RegisterMap &after, int address, int count, const DeviceConfig &config)
{
    QVector<const Field *> touched;
    for (int a = address; a < address + 2 * count; a += 2) {
        const Field *field = fieldAt(a, config);
        if (!field)
            return Verdict::NotWritable;
        if (!touched.contains(field))
            touched.append(field);
    }
    for (const Field *field : touched)
        if (!field->valid(after, config))
            return Verdict::BadValue;
    return Verdict::Accepted;
}

} // namespace WriteRules
