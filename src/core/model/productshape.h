#pragma once

#include <QStringList>
#include <QVector>

// What a product type (and the mode it reports) offers: the quantities its combos list, the
// measurement labels shown, the mode the live poll uses, and its setting groups. Values beyond
// the product tables are shaped safely: an unknown type as the RS-485-only type 2, an unknown
// mode of a type 0 to 4 as mode 0.
struct ProductShape
{
    int prodType = 2;          // the type shaped (an unknown type is reported as 2)
    int prodMode = 0;          // 0 to 5: what the poll reads and the display shows
    QStringList quantityNames; // the entries of the four quantity combos
    QVector<int> labelsShown;  // measurement label numbers 1 to 9
    QString title5, title6;    // new titles of labels 5 and 6; empty: keep them
    bool modbus = true;        // the product has Modbus line settings
    int analogType = 2;        // Constant::curr, volt or rs485
    bool dewPointSet = false;  // the dew-point family: codes 4 and 5 name PPMv and PPMw

    static ProductShape of(int prodType, int modeRead);

    // A quantity combo's index as the device's quantity code, and back; -1 when there is none.
    // The humidity-only types list one entry, "RelHum (RH)", which is the device's code 1.
    int codeOfIndex(int comboIndex) const;
    int indexOfCode(int code) const;
    // The measureName entry a device quantity code names, or -1 for an unknown code.
    int measureNameOfCode(int code) const;
    // The measurement label (0 to 8: label number 1 to 9) that shows a measureName entry, and
    // the entry a label shows; -1 for none. Labels show the entries 0 to 8 in order, except on a
    // dew-point product, whose labels 5 and 6 show PPMv and PPMw (entries 9 and 10).
    int labelOfMeasureName(int entry) const;
    int measureNameOfLabel(int label) const;
};
