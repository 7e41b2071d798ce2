#pragma once

#include "model/constant.h"

#include <iterator>
#include <optional>

// What a product measures, which sets its quantities and the mode the live poll uses.
enum class ProductFamily {
    TempHumidity, // temperature and humidity, in the mode the device reports (0 to 2)
    TempOnly,     // temperature only (mode 4)
    HumidityOnly, // relative humidity only (mode 5)
    DewPoint,     // dew point, with PPMv and PPMw as quantity codes 4 and 5 (mode 3)
};

// One product type: its family, its kind of analog output and whether it has Modbus line
// settings.
struct ProductType
{
    int type;
    ProductFamily family;
    int analogType; // Constant::curr, volt or rs485
    bool modbus;
};

// Every product type, each listed with its family: a type not listed here belongs to no family,
// so a new type is known only once it has its row. The program and the simulator both read it.
namespace ProductTypes {

using F = ProductFamily;
inline constexpr ProductType table[] = {
    {Constant::prodCurr, F::TempHumidity, Constant::curr, false},
    {Constant::prodVolt, F::TempHumidity, Constant::volt, false},
    {Constant::prodRs485, F::TempHumidity, Constant::rs485, true},
    {Constant::prodM47Curr, F::TempHumidity, Constant::curr, true},
    {Constant::prodM47Volt, F::TempHumidity, Constant::volt, true},
    {Constant::prodM47OnlyTempCurr, F::TempOnly, Constant::curr, true},
    {Constant::prodM47OnlyTempVolt, F::TempOnly, Constant::volt, true},
    {Constant::prodM47OnlyRelHumCurr, F::HumidityOnly, Constant::curr, true},
    {Constant::pordM47OnlyRelHumVolt, F::HumidityOnly, Constant::volt, true},
    {Constant::prodDPCurr, F::DewPoint, Constant::curr, false},
    {Constant::prodDPVolt, F::DewPoint, Constant::volt, false},
    {Constant::prodDPRS485, F::DewPoint, Constant::rs485, true},
    {Constant::prodMT62Curr, F::DewPoint, Constant::curr, true},
    {Constant::prodMT62Volt, F::DewPoint, Constant::volt, true},
    {Constant::pordMV35, F::DewPoint, Constant::volt, true},
};
constexpr int count = int(std::size(table));

// The rows stand at their own type, so a type is looked up by its number.
constexpr bool inTypeOrder()
{
    for (int i = 0; i < count; ++i)
        if (table[i].type != i)
            return false;
    return true;
}
static_assert(inTypeOrder(), "every product type from 0 up, each at its own row");

// The row of a product type; nothing for a type not listed.
constexpr std::optional<ProductType> of(int type)
{
    return type >= 0 && type < count ? std::optional<ProductType>(table[type]) : std::nullopt;
}

constexpr bool isIn(int type, ProductFamily family)
{
    const auto row = of(type);
    return row && row->family == family;
}

} // namespace ProductTypes
