#include "model/productshape.h"

#include "model/constant.h"
#include "model/producttypes.h"

namespace {

bool humidityOnly(int prodType)
{
    return ProductTypes::isIn(prodType, ProductFamily::HumidityOnly);
}

QStringList names(std::initializer_list<int> entries)
{
    QStringList list;
    for (int entry : entries)
        list.append(Constant::measureName.at(entry));
    return list;
}

} // namespace

ProductShape ProductShape::of(int prodType, int modeRead)
{
    ProductShape shape;
    const ProductType product = ProductTypes::of(prodType).value_or(ProductTypes::table[Constant::prodRs485]);
    shape.prodType = product.type;
    shape.analogType = product.analogType;
    shape.modbus = product.modbus;

    switch (product.family) {
    case ProductFamily::DewPoint:
        shape.prodMode = 3;
        shape.dewPointSet = true;
        shape.quantityNames = names({0, 1, 2, 3, 9, 10});
        shape.labelsShown = {1, 2, 3, 4, 5, 6};
        shape.title5 = "PPM(v)";
        shape.title6 = "PPM(w)";
        break;
    case ProductFamily::TempOnly:
        shape.prodMode = 4;
        shape.quantityNames = names({0});
        shape.labelsShown = {1};
        break;
    case ProductFamily::HumidityOnly:
        shape.prodMode = 5;
        shape.quantityNames = names({1});
        shape.labelsShown = {2};
        break;
    case ProductFamily::TempHumidity: {
        const bool knownMode = modeRead >= Constant::normalMode && modeRead <= Constant::advanceMode;
        shape.prodMode = knownMode ? modeRead : Constant::normalMode;
        shape.quantityNames = names({0, 1});
        shape.labelsShown = {1, 2};
        if (shape.prodMode > Constant::normalMode) {
            shape.quantityNames += names({2});
            shape.labelsShown += 3;
        }
        if (shape.prodMode > Constant::dpMode) {
            shape.quantityNames += names({3, 4, 5, 6, 7, 8});
            shape.labelsShown += {4, 5, 6, 7, 8, 9};
            shape.title5 = "WBTemp";
            shape.title6 = "WPress";
        }
        break;
    }
    }
    return shape;
}

int ProductShape::codeOfIndex(int comboIndex) const
{
    if (comboIndex < 0 || comboIndex >= quantityNames.size())
        return -1;
    return humidityOnly(prodType) ? 1 : comboIndex;
}

int ProductShape::indexOfCode(int code) const
{
    if (humidityOnly(prodType))
        return code == 1 ? 0 : -1;
    return code >= 0 && code < quantityNames.size() ? code : -1;
}

int ProductShape::measureNameOfCode(int code) const
{
    if (dewPointSet)
        return code >= 0 && code <= 3 ? code : (code == 4 || code == 5 ? code + 5 : -1);
    return code >= 0 && code < Constant::measureName.size() ? code : -1;
}

int ProductShape::labelOfMeasureName(int entry) const
{
    if (dewPointSet && (entry == 9 || entry == 10))
        return entry - 5;
    if (dewPointSet && (entry == 4 || entry == 5))
        return -1;
    return entry >= 0 && entry < 9 ? entry : -1;
}

int ProductShape::measureNameOfLabel(int label) const
{
    if (label < 0 || label >= 9)
        return -1;
    return dewPointSet && (label == 4 || label == 5) ? label + 5 : label;
}
