#include "model/productshape.h"

#include "model/constant.h"

namespace {

bool humidityOnly(int prodType)
{
    return prodType == Constant::prodM47OnlyRelHumCurr || prodType == Constant::pordM47OnlyRelHumVolt;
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
    const bool known = prodType >= 0 && prodType < Constant::analogType.size();
    shape.prodType = known ? prodType : Constant::prodRs485;
    const int type = shape.prodType;
    shape.analogType = Constant::analogType.at(type);
    shape.modbus = !(type < Constant::prodRs485 || (type >= Constant::prodDPCurr && type < Constant::prodDPRS485));

    if (type >= Constant::prodDPCurr) {
        shape.prodMode = 3;
        shape.dewPointSet = true;
        shape.quantityNames = names({0, 1, 2, 3, 9, 10});
        shape.labelsShown = {1, 2, 3, 4, 5, 6};
        shape.title5 = "PPM(v)";
        shape.title6 = "PPM(w)";
    } else if (type == Constant::prodM47OnlyTempCurr || type == Constant::prodM47OnlyTempVolt) {
        shape.prodMode = 4;
        shape.quantityNames = names({0});
        shape.labelsShown = {1};
    } else if (humidityOnly(type)) {
        shape.prodMode = 5;
        shape.quantityNames = names({1});
        shape.labelsShown = {2};
    } else {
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
