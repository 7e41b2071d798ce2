#include "linelog.h"

#include "model/constant.h"

LineLog::LineLog(const QString &folder, QObject *parent)
    : QObject(parent), where(folder), files(folder, {}, [this](const QString &text, bool) { emit message(text); })
{
}

int LineLog::keyOf(int device)
{
    const ConnectInfo &info = polled.at(device);
    for (int key = 0; key < known.size(); ++key)
        if (known.at(key).id == info.id && known.at(key).baudRateIndex == info.baudRateIndex)
            return key;
    known << info;
    return int(known.size()) - 1;
}

void LineLog::connected(int device, const DeviceModel &model)
{
    const ConnectInfo &info = polled.at(device);
    // In English, as the file messages it begins.
    const QString name = QString("device %1 at %2 baud").arg(info.id).arg(Constant::baudRate.value(info.baudRateIndex));
    files.connected(keyOf(device), name, info.id, model.info.serialNo, LivePoll::columns(model));
}

void LineLog::reading(int device, const LiveReading &reading, const QDateTime &time)
{
    files.reading(keyOf(device), LivePoll::values(reading), time);
}

qint64 LineLog::finish()
{
    return files.finish();
}
