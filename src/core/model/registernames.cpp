#include "model/registernames.h"

#include "model/constant.h"

#include <QHash>

namespace RegisterNames {

namespace {

// The names come from the register list itself, so no register can lack one.
const QHash<int, QString> &names()
{
#define RUVI_REGISTER_NAME(name, address) {address, QStringLiteral(#name)},
    static const QHash<int, QString> table{RUVI_REGISTERS(RUVI_REGISTER_NAME)};
#undef RUVI_REGISTER_NAME
    return table;
}

} // namespace

QString nameAt(int address)
{
    return names().value(address);
}

} // namespace RegisterNames
