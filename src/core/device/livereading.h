#pragma once

#include "device/requests.h"
#include "model/devicemodel.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// One poll of a transmitter's live values: the measured quantities of its mode, then OUT1 and
// OUT2, as single-precision values the device sent. The same reads for the polling worker and
// the command line.
struct LiveReading
{
    QVector<float> measured; // in the order of LivePoll::quantities
    float out1 = 0;
    float out2 = 0;
};
Q_DECLARE_METATYPE(LiveReading)

// A quantity as a reading names it: its measureName entry, the unit it is shown in and its
// measureKey entry.
struct QuantityLabel
{
    QString name;
    QString unit;
    QString key;
};

namespace LivePoll {

struct FloatRead
{
    int reg;
    int count;
};

// The reads of the measured values of a mode (0 to 5), all in word order ABCD; none for a mode
// outside them.
QVector<FloatRead> measurementReads(int prodMode);
// The measureName entries those reads give, in their order.
QVector<int> quantities(int prodMode);

// The measurement reads, then the two floats (CDAB) at output1. Every read is made, also after
// one has failed; nothing when any of them failed or the mode has none. goOn, when given, is
// asked before each read: once it says no, the poll ends there with nothing.
std::optional<LiveReading> poll(Requests &device, int prodMode, const std::function<bool()> &goOn = {});

// The name and unit of a measureName entry in a unit system (0 metric, else imperial); PPMv and
// PPMw are in ppm. Nothing for an entry beyond the table.
std::optional<QuantityLabel> label(int measureNameIndex, int unitSystem);
// The labels of what a poll of device gives, in its order.
QVector<QuantityLabel> measuredLabels(const DeviceModel &device);
// The quantity a device's output carries (its quantity code); nothing for an unknown code.
std::optional<QuantityLabel> outputLabel(const DeviceModel &device, int quantityCode);

// The full record's columns of a poll's values, as every program that writes the record names
// them: the measured quantities of product's mode, "Temp (T) [℃]", ..., in the unit system
// (0 metric, else imperial), then OUT1 and OUT2 with the quantity each carries (the device's
// codes), "OUT1 Temp (T) [℃]", or "OUT1" alone for an unknown code. Never translated: a file's
// text does not depend on the window's language.
QStringList columns(const ProductShape &product, int unitSystem, int out1Code, int out2Code);
// The columns of device as last read: its mode, unit system and output quantities.
QStringList columns(const DeviceModel &device);
// The reading's values in the order of those columns.
QVector<float> values(const LiveReading &reading);

} // namespace LivePoll
