#include "device/rejoin.h"

#include "model/constant.h"

namespace Rejoin {

Outcome check(Requests &device, quint16 accessCode, const QString &serialNo)
{
    if (!device.unlock(accessCode))
        return Outcome::NoAnswer;
    const auto serial = device.text(Constant::serialNo);
    if (!serial)
        return Outcome::NoAnswer;
    return *serial == serialNo ? Outcome::Same : Outcome::Other;
}

} // namespace Rejoin
