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

std::optional<ConnectInfo> parseDevice(const QString &text, QString *error)
{
    ConnectInfo device;
    QStringList seen;
    for (const QString &pair : text.split(',')) {
        const int equals = pair.indexOf('=');
        const QString key = pair.left(equals).trimmed();
        const QString value = pair.mid(equals + 1).trimmed();
        if (equals < 0 || key.isEmpty())
            return fail<ConnectInfo>(error,
                                     QString("--device: \"%1\" is not KEY=VALUE (id=N,baud=RATE,frame=F)").arg(pair));
        if (seen.contains(key))
            return fail<ConnectInfo>(error, QString("--device: %1 is given twice in \"%2\"").arg(key, text));
        seen << key;
        QString why;
        std::optional<int> parsed;
        if (key == "id")
            parsed = parseId(value, &why);
        else if (key == "baud")
            parsed = parseBaudRate(value, &why);
        else if (key == "frame")
            parsed = parseFrame(value, &why);
        else
            return fail<ConnectInfo>(error, QString("--device: unknown key \"%1\" (id, baud, frame)").arg(key));
        if (!parsed)
            return fail<ConnectInfo>(error, "--device " + why.mid(2));
        (key == "id" ? device.id : key == "baud" ? device.baudRateIndex : device.dataFrameIndex) = *parsed;
    }
    if (!seen.contains("id"))
        return fail<ConnectInfo>(error, QString("--device: \"%1\" has no id=N").arg(text));
    return device;
}

std::optional<QVector<ConnectInfo>> parseDevices(const QStringList &texts, QString *error)
{
    QVector<ConnectInfo> devices;
    for (const QString &text : texts) {
        const auto device = parseDevice(text, error);
        if (!device)
            return std::nullopt;
        for (const ConnectInfo &other : std::as_const(devices))
            if (other.id == device->id && other.baudRateIndex == device->baudRateIndex)
                return fail<QVector<ConnectInfo>>(error, QString("--device: id %1 at %2 baud is given twice")
                                                             .arg(device->id)
                                                             .arg(Constant::baudRate.at(device->baudRateIndex)));
        devices.append(*device);
    }
    return devices;
}

} // namespace LineText
