#include "line/linesettings.h"

#include "line/porterror.h"
#include "model/constant.h"

#include <QFile>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A raw terminal without the modem and parity flags QSerialPort sets, so that the settings it
// sets next are a change: a pseudo-terminal, which drops parity, holds the last program's
// "clocal ignpar", and QSerialPort takes settings that change nothing for a refusal.
void clearLeftSettings(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag &= tcflag_t(~CLOCAL);
        tio.c_iflag &= tcflag_t(~IGNPAR);
        tcsetattr(fd, TCSANOW, &tio);
    }
    ::close(fd);
}

} // namespace

namespace LineSettings {

QSerialPort::Parity parityOf(int dataFrameIndex)
{
    return QSerialPort::Parity(Constant::parity.value(dataFrameIndex, QSerialPort::NoParity));
}

QSerialPort::StopBits stopBitsOf(int dataFrameIndex)
{
    return dataFrameIndex % 2 == 1 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QString frameName(int dataFrameIndex)
{
    if (dataFrameIndex < 0 || dataFrameIndex >= Constant::parity.size())
        return {};
    const QSerialPort::Parity parity = parityOf(dataFrameIndex);
    const char letter = parity == QSerialPort::EvenParity ? 'E' : parity == QSerialPort::OddParity ? 'O' : 'N';
    const char stopBits = stopBitsOf(dataFrameIndex) == QSerialPort::TwoStop ? '2' : '1';
    return QString("%1%2%3").arg(letter).arg(8).arg(stopBits);
}

std::optional<int> frameIndex(const QString &text)
{
    for (int i = 0; i < Constant::parity.size(); ++i)
        if (text.compare(frameName(i), Qt::CaseInsensitive) == 0 || text == QString::number(i))
            return i;
    return std::nullopt;
}

bool isValid(const ConnectInfo &info)
{
    return info.baudRateIndex >= 0 && info.baudRateIndex < Constant::baudRate.size() && info.dataFrameIndex >= 0 &&
           info.dataFrameIndex < Constant::parity.size();
}

void apply(QSerialPort &port, const ConnectInfo &info)
{
    port.setPortName(info.portName);
    port.setBaudRate(Constant::baudRate.value(info.baudRateIndex, Constant::baudRate.first()));
    port.setParity(parityOf(info.dataFrameIndex));
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(stopBitsOf(info.dataFrameIndex));
    port.setFlowControl(QSerialPort::NoFlowControl);
}

bool open(QSerialPort &port)
{
    if (port.open(QIODevice::ReadWrite))
        return true;
    // A port that is missing, forbidden or held by another program is left as it is.
    const QSerialPort::SerialPortError error = port.error();
    if (error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError ||
        error == QSerialPort::OpenError)
        return false;
    clearLeftSettings(PortError::location(port));
    return port.open(QIODevice::ReadWrite);
}

} // namespace LineSettings
