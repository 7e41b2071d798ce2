#include "framelog.h"

#include "line/frame.h"
#include "line/frametext.h"

bool FrameLog::open(const QString &path, QString *error)
{
    if (path.isEmpty())
        return true;
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    if (error)
        *error = QString("cannot write the log %1: %2").arg(path, file.errorString());
    return false;
}

QString FrameLog::line(qint64 us, Direction direction, int baud, const QByteArray &frame)
{
    return QString("%1 %2%3 %4 %5")
        .arg(QString::number(us / 1000.0, 'f', 3), direction == Direction::Rx ? "rx" : "tx",
             Frame::hasValidCrc(frame) ? "" : " badcrc", QString::number(baud), FrameText::hex(frame));
}

void FrameLog::write(qint64 us, Direction direction, int baud, const QByteArray &frame)
{
    if (!file.isOpen())
        return;
    file.write(line(us, direction, baud, frame).toLatin1() + '\n');
    file.flush();
}

QList<LoggedFrame> readFrameLog(const QString &path)
{
    QList<LoggedFrame> frames;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return frames;
    while (!log.atEnd()) {
        const QList<QByteArray> fields = log.readLine().simplified().split(' ');
        if (fields.size() < 4)
            continue;
        LoggedFrame frame;
        frame.ms = fields.at(0).toDouble();
        frame.rx = fields.at(1) == "rx";
        frame.badCrc = fields.at(2) == "badcrc";
        const int baudAt = frame.badCrc ? 3 : 2;
        frame.baud = fields.value(baudAt).toInt();
        for (int i = baudAt + 1; i < fields.size(); ++i)
            frame.bytes.append(char(fields.at(i).toInt(nullptr, 16)));
        frames << frame;
    }
    return frames;
}
