#pragma once

#include "device/requests.h"
#include "model/productshape.h"

#include <QList>
#include <QVector>
#include <optional>

// What a write command sends: the writes of one Apply, encoded from the data list the window
// built from its widgets. Plain functions; the polling worker carries the writes out.
namespace WriteCommand {

struct Write
{
    int reg;
    QVector<quint16> words;
    bool block;   // function 16; otherwise function 6 with the one word
    bool decides; // a refusal makes the command fail; any refusal ends the chain
};

// Commands 1 to 11 (Constant::displayModeApply ... Constant::analogCalibApply).
bool isKnown(int command);

// The writes of a known command, in the order they go out. Nothing when the data hold a value
// that no frame can carry: an entry missing, a word that is not a whole number from 0 to 65535
// (a combo without a selection gives -1), a quantity index the product's combos do not list, a
// range index outside 0 to 2, an offset beyond 655.35 or a scale beyond a float's range.
// Quantity indexes become the device's codes (the humidity-only types list code 1 at index 0).
std::optional<QVector<Write>> writesOf(int command, const QList<double> &data, const ProductShape &product,
                                       bool analogFlag);

// Sends the writes in their order and tells whether the command succeeded. A chain stops at
// its first refused write; the writes before it stay made.
bool carryOut(Requests &device, const QVector<Write> &writes);

// The setting word a command's result names ("Display Mode" ... "Enter Analog Calib").
QString settingWord(int command);

} // namespace WriteCommand
