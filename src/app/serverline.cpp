#include "serverline.h"

#include "line/linename.h"
#include "line/linetext.h"
#include "model/constant.h"

#include <QCoreApplication>

QString serverLineWarning(const ConnectInfo &from, const ConnectInfo &to)
{
    const auto line = LineName::parse(from.portName, nullptr);
    const bool changes = to.baudRateIndex != from.baudRateIndex || to.dataFrameIndex != from.dataFrameIndex;
    if (!line || !line->hasFixedLine() || !changes)
        return QString();
    return QCoreApplication::translate("Main", "%1 runs at the server's line settings, which this program cannot "
                                               "change. After this Apply the transmitter answers at %2 %3: set the "
                                               "server's serial line to %2 %3 too, or it stays out of reach.")
        .arg(line->text())
        .arg(Constant::baudRate.value(to.baudRateIndex))
        .arg(LineText::frameName(to.dataFrameIndex));
}
