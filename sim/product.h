#pragma once

#include <QString>
#include <QVector>

// What a product type offers, as the transmitter itself sees it: its quantity codes (the
// indexes the channel, line 3 and alarm registers take), its analog outputs and default texts.
namespace Product {

// The quantity codes a device of this type and mode accepts.
QVector<int> quantityCodes(int type, int mode);
// The entry of the measurement block that a quantity code stands for.
int blockEntry(int type, int code);
// Constant::curr, volt or rs485.
int analogKind(int type);
// The product's family, as ProductTypes lists it.
bool isDewPoint(int type);
bool isHumidityOnly(int type);

QString defaultModel(int type);

} // namespace Product
