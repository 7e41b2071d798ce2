#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's ser2net in front of a serial port, as a plant's serial device server: a raw TCP
// accepter (RTU over TCP), a telnet accepter with RFC 2217 and one without, on free ports of
// 127.0.0.1, its YAML configuration in a temporary directory. Stopped by its process id.
class Ser2net
{
public:
    ~Ser2net();
    // Serves device (at 9600 N81 until a client sets it otherwise), on the ports of an earlier
    // start when there was one; false, with why, when it does not listen in time.
    bool start(const QString &device, QString *error);
    void stop();
    int rawPort() const { return raw; }
    int telnetPort() const { return telnet; }
    // Telnet that refuses the COM port option.
    int plainTelnetPort() const { return plainTelnet; }

private:
    QTemporaryDir dir;
    QProcess process;
    int raw = 0;
    int telnet = 0;
    int plainTelnet = 0;
};
