#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// One line per frame on the line, flushed at once so a reader sees it while the simulator runs:
// milliseconds since start with three decimals, rx or tx, "badcrc" when the CRC is wrong, the
// baud rate seen, then the bytes in upper-case hex separated by single spaces. The access code
// of an unlock and its CRC show as XX.
class FrameLog
{
public:
    enum class Direction { Rx, Tx };

    // An empty path logs nothing.
    bool open(const QString &path, QString *error);
    void write(qint64 us, Direction direction, int baud, const QByteArray &frame);

    static QString line(qint64 us, Direction direction, int baud, const QByteArray &frame);

private:
    QFile file;
};

// One line of a frame log, read back.
struct LoggedFrame
{
    double ms; // on the simulator's clock
    bool rx;   // a request the device received; false: a reply (or a piece of one) it sent
    bool badCrc;
    int baud;
    QByteArray bytes; // the masked access code and CRC of an unlock as zero bytes
};
// The frames of the log at path, in order; none when it cannot be read.
QList<LoggedFrame> readFrameLog(const QString &path);
