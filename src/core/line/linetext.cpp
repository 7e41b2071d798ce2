#include "line/linetext.h"

#include "line/linesettings.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "model/numbertext.h"

#include <QStringList>

namespace LineText {

namespace {

template <typename T> std::optional<T> fail(QString *error, const QString &message)
{
    *error = message;
    return std::nullopt;
}

QString baudRates()
{
    QStringList rates;
    for (const int rate : Constant::baudRate)
        rates << QString::number(rate);
    return rates.join(", ");
}

QString frameNames()
{
    QStringList names;
    for (int i = 0; i < Constant::parity.size(); ++i)
        names << frameName(i);
    return names.join(", ");
}

} // namespace

std::optional<int> parseId(const QString &text, QString *error)
{
    const auto id = NumberText::digits(text, 10, DeviceId::last);
    if (!id || !DeviceId::isValid(int(*id)))
        return fail<int>(error, QString("--id: \"%1\" is not a device ID from %2").arg(text, DeviceId::range()));
    return int(*id);
}

std::optional<int> parseBaudRate(const QString &text, QString *error)
{
    const auto rate = NumberText::digits(text, 10, quint32(Constant::baudRate.last()));
    const int index = rate ? Constant::baudRate.indexOf(int(*rate)) : -1;
    if (index < 0)
        return fail<int>(error, QString("--baud: \"%1\" is not one of %2").arg(text, baudRates()));
    return index;
}

QString frameName(int dataFrameIndex)
{
    return LineSettings::frameName(dataFrameIndex);
}

std::optional<int> parseFrame(const QString &text, QString *error)
{
    if (const auto index = LineSettings::frameIndex(text))
        return index;
    return fail<int>(error, QString("--frame: \"%1\" is not one of %2 or 0 to %3")
                                .arg(text, frameNames())
                                .arg(Constant::parity.size() - 1));
}

} // namespace LineText
