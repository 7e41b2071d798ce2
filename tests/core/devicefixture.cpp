#include "devicefixture.h"

#include "model/constant.h"

#include <algorithm>

namespace DeviceFixture {

namespace {

quint16 codeAt(const ProductShape &product, int index)
{
    return quint16(product.codeOfIndex(std::min(index, int(product.quantityNames.size()) - 1)));
}

AnalogOutput output(const ProductShape &product, quint16 volts, float high, float low)
{
    return {quint16(product.analogType == Constant::curr ? 20 : volts), 0, high, low};
}

} // namespace

DeviceModel model(int type, int mode, bool relay)
{
    DeviceModel device;
    device.identity.prodType = quint16(type);
    device.identity.prodMode = quint16(mode);
    device.identity.relayFunction = relay ? 1 : 0;
    device.product = ProductShape::of(type, mode);
    const ProductShape &product = device.product;

    ConfigurationValues &c = device.configuration;
    c.displayMode = 1;
    c.unit = 1;
    c.tempOffset = -1.5;
    c.relHumOffset = 0.29;
    if (device.hasModbusSettings())
        c.modbus = ModbusSettings{7, 1, 2};
    if (relay)
        c.alarm = AlarmSettings{codeAt(product, 1), 1, 20, 1, 12.7f, 2.5f};

    DisplayValues &d = device.display;
    d.ch1Quantity = codeAt(product, 0);
    d.ch2Quantity = codeAt(product, 1);
    if (device.hasAnalogOutputs()) {
        d.out1 = output(product, 5, 80, -40);
        d.out2 = output(product, 10, 100.5f, 0);
    }
    d.line3Quantity = codeAt(product, 2);
    d.filter = 3;
    device.info = {"HTX-40", "V2.14", "A-0005", {2024, 4, 20}};
    return device;
}

} // namespace DeviceFixture
