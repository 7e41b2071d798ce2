#include "model/registernames.h"

#include "model/constant.h"

#include <QHash>

namespace RegisterNames {

namespace {

// Each name written once, as the member it names.
#define REGISTER(member)                                                                                               \
    {                                                                                                                  \
        Constant::member, QStringLiteral(#member)                                                                      \
    }

const QHash<int, QString> &names()
{
    static const QHash<int, QString> table{
        REGISTER(output1),
        REGISTER(modelName),
        REGISTER(serialNo),
        REGISTER(firmwareVersion),
        REGISTER(address485),
        REGISTER(phyUnit),
        REGISTER(ch1_upperOutRange),
        REGISTER(ch1_phyQuantity),
        REGISTER(ch1_upperMeasRange),
        REGISTER(ch1_responseLevel),
        REGISTER(ch2_upperOutRange),
        REGISTER(ch2_phyQuantity),
        REGISTER(ch2_upperMeasRange),
        REGISTER(quantity),
        REGISTER(setpoint),
        REGISTER(delay),
        REGISTER(out1PWM),
        REGISTER(out1Value),
        REGISTER(out2Value),
        REGISTER(outRefPWM_2nd),
        REGISTER(out1RefValue_2nd),
        REGISTER(out2RefValue_2nd),
        REGISTER(tempReal),
        REGISTER(tempStd),
        REGISTER(rhReal),
        REGISTER(rhStd),
        REGISTER(tempOffsetReal),
        REGISTER(rhOffsetReal),
        REGISTER(prodType),
        REGISTER(relayFunction),
        REGISTER(displayMode),
        REGISTER(out3Type),
        REGISTER(prodMode),
        REGISTER(switchState),
        REGISTER(yearCalibration),
        REGISTER(eepromExist),
        REGISTER(eepromNo),
        REGISTER(eepromCalibYear),
        REGISTER(eepromRHReal),
        REGISTER(eepromRHStd),
        REGISTER(eepromTempReal),
        REGISTER(eepromTempStd),
        REGISTER(eepromPoint),
        REGISTER(eepromAbility),
        REGISTER(mainFunction),
        REGISTER(tempFloat),
        REGISTER(relHumFloat),
        REGISTER(ppmvFloat),
    };
    return table;
}

#undef REGISTER

} // namespace

QString nameAt(int address)
{
    return names().value(address);
}

} // namespace RegisterNames
