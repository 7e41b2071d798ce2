#include "product.h"

#include "model/constant.h"
#include "model/producttypes.h"

namespace Product {

namespace {

// Dew-point products list T, RH, Td, Tf/Td, then PPMv and PPMw as codes 4 and 5.
const QVector<int> dewPointEntries = {0, 1, 2, 3, 9, 10};

const QStringList models = {"RUVI-HT-C",   "RUVI-HT-V",   "RUVI-HT-485", "RUVI-M47-C",  "RUVI-M47-V",
                            "RUVI-M47-TC", "RUVI-M47-TV", "RUVI-M47-HC", "RUVI-M47-HV", "RUVI-DP-C",
                            "RUVI-DP-V",   "RUVI-DP-485", "RUVI-MT62-C", "RUVI-MT62-V", "RUVI-MV35"};

} // namespace

bool isDewPoint(int type)
{
    return ProductTypes::isIn(type, ProductFamily::DewPoint);
}

bool isHumidityOnly(int type)
{
    return ProductTypes::isIn(type, ProductFamily::HumidityOnly);
}

QVector<int> quantityCodes(int type, int mode)
{
    if (ProductTypes::isIn(type, ProductFamily::TempOnly))
        return {0};
    if (isHumidityOnly(type))
        return {1};
    const int count = isDewPoint(type) ? dewPointEntries.size() : Constant::measureNumber.value(mode, 2);
    QVector<int> codes;
    for (int code = 0; code < count; ++code)
        codes.append(code);
    return codes;
}

int blockEntry(int type, int code)
{
    constexpr int temperatureAndHumidityEntries = 9;
    if (isDewPoint(type))
        return dewPointEntries.value(code, 0);
    return code < temperatureAndHumidityEntries ? code : 0;
}

int analogKind(int type)
{
    const auto product = ProductTypes::of(type);
    return product ? product->analogType : Constant::rs485;
}

QString defaultModel(int type)
{
    return models.value(type);
}

} // namespace Product
